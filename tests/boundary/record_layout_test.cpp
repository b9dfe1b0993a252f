// The records are a binary interface; C and C++ must see the same layout.
#include "MorvelDLL.h"

#include <gtest/gtest.h>

#include <cstddef>

// header_as_c.c pastes MORVEL_C_DIALECT into this name, so it must be built once as c99 and once
// as c11 to link.
extern "C" std::size_t morvel_c99_layout(int which);
extern "C" std::size_t morvel_c11_layout(int which);

namespace {

// The order must follow the case numbers in header_as_c.c; an index without a case there yields 0.
const std::size_t kCxxLayout[] = {
    sizeof(WallRecord),       offsetof(WallRecord, SurchargeOn), sizeof(BackShape),
    sizeof(WedgeRecord),      sizeof(InnerWedgeInfo),            sizeof(PressureRecord),
    sizeof(BarRow),           sizeof(ShearSpanRecord),           sizeof(MemberFactors),
    offsetof(WallRecord, SeismicCoefficient), offsetof(BarRow, BarArea)};

TEST(RecordLayout, PlainCSeesTheSameLayoutAsCxx) {
    for (int which = 0; which < static_cast<int>(std::size(kCxxLayout)); ++which) {
        SCOPED_TRACE(which);
        EXPECT_EQ(kCxxLayout[which], morvel_c99_layout(which));
        EXPECT_EQ(kCxxLayout[which], morvel_c11_layout(which));
    }
}

// 198 is not a multiple of 4, so 4-byte alignment would pad the record to 200.
TEST(RecordLayout, WallRecordIsExactly198BytesWith2ByteAlignment) {
    EXPECT_EQ(198u, sizeof(WallRecord));
    EXPECT_EQ(2u, alignof(WallRecord));
}

}  // namespace
