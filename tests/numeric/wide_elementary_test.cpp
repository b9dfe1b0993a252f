// The several-argument functions (wide_elementary.hpp) on every path this
// build and processor have: scalar, SSE2 lanes, AVX2 lanes. Each path must
// give the one-argument functions' correctly rounded results bit for bit, in
// every lane position and for every length of a call, so the checks feed the
// sampled inputs of the exactness test through the paths in calls of uneven
// length.
#include "numeric/wide_elementary.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "numeric/elementary_functions.hpp"
#include "numeric/elementary_hard_cases.inc"
#include "numeric/elementary_reference_data.inc"
#include "support/float_bits.hpp"

namespace {

namespace reference = morvel_elementary_reference;
using morvel::elementary::HardCase;
using morvel::elementary::WidePath;
using morvel_test::Bits;
using morvel_test::FromBits;

constexpr std::uint32_t kSignBit = 0x80000000u;
constexpr std::uint32_t kEndMarker = 0xffffffffu;

using EachFunction = void (*)(const float*, float*, std::size_t, WidePath);

struct WideFunction {
    const char* name;
    EachFunction each;
    float (*scalar)(float);
    bool odd;
    const HardCase* table;
    const reference::ReferenceCase* hardest;
    std::size_t hardest_count;
    const std::uint64_t* spread_hashes;
};

#define MORVEL_WIDE_FUNCTION(name, Name, odd)                                        \
    WideFunction {                                                                   \
        name, &morvel::elementary::Name##OfEach, &morvel::Name, odd,                 \
            morvel::elementary::k##Name##HardCases, reference::k##Name##Hardest,     \
            std::size(reference::k##Name##Hardest), reference::k##Name##SpreadHashes \
    }

const WideFunction kFunctions[] = {
    MORVEL_WIDE_FUNCTION("sin", Sin, true),   MORVEL_WIDE_FUNCTION("cos", Cos, false),
    MORVEL_WIDE_FUNCTION("tan", Tan, true),   MORVEL_WIDE_FUNCTION("asin", Asin, true),
    MORVEL_WIDE_FUNCTION("atan", Atan, true),
};

#undef MORVEL_WIDE_FUNCTION

std::vector<WidePath> AvailablePaths() {
    std::vector<WidePath> paths;
    for (WidePath p : {WidePath::kScalar, WidePath::kSse2, WidePath::kAvx2}) {
        if (morvel::elementary::WidePathAvailable(p)) paths.push_back(p);
    }
    return paths;
}

// f over inputs in calls of 1, 2, ..., 7 arguments in turn, so that every
// input meets several lane positions and group tails across the functions.
std::vector<float> InUnevenCalls(const WideFunction& f, WidePath path,
                                 const std::vector<float>& inputs) {
    std::vector<float> results(inputs.size());
    std::size_t length = 1;
    for (std::size_t i = 0; i < inputs.size(); i += length, length = length % 7 + 1) {
        const std::size_t n = std::min(length, inputs.size() - i);
        f.each(inputs.data() + i, results.data() + i, n, path);
    }
    return results;
}

std::string Hex(std::uint32_t bits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(bits));
    return text;
}

// Inputs with both signs and the results the function's symmetry gives them.
struct Expected {
    std::vector<float> inputs;
    std::vector<std::uint32_t> results;
    void Add(bool odd, std::uint32_t absInput, std::uint32_t result) {
        inputs.push_back(FromBits(absInput));
        results.push_back(result);
        inputs.push_back(FromBits(absInput | kSignBit));
        results.push_back(odd ? result ^ kSignBit : result);
    }
};

void ExpectOnEveryPath(const WideFunction& f, const Expected& e) {
    for (WidePath path : AvailablePaths()) {
        SCOPED_TRACE(std::string(f.name) + " on the " + morvel::elementary::WidePathName(path) +
                     " path");
        const std::vector<float> got = InUnevenCalls(f, path, e.inputs);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(Hex(e.results[i]), Hex(Bits(got[i]))) << "input " << Hex(Bits(e.inputs[i]));
        }
    }
}

TEST(WideElementary, TheWidestPathIsAvailableAndNamed) {
    const WidePath widest = morvel::elementary::WidestPath();
    EXPECT_TRUE(morvel::elementary::WidePathAvailable(widest));
    EXPECT_TRUE(morvel::elementary::WidePathAvailable(WidePath::kScalar));
    EXPECT_GE(morvel::elementary::WidePathLanes(widest), 1);
#if defined(__x86_64__)
    // Every x86-64 processor has SSE2.
    EXPECT_TRUE(morvel::elementary::WidePathAvailable(WidePath::kSse2));
#endif
}

TEST(WideElementary, EveryHardCaseTableEntryOnEveryPath) {
    for (const WideFunction& f : kFunctions) {
        Expected e;
        for (const HardCase* c = f.table; c->input != kEndMarker; ++c) {
            e.Add(f.odd, c->input, c->result);
        }
        ExpectOnEveryPath(f, e);
    }
}

TEST(WideElementary, InputsNearestToARoundingBoundaryOnEveryPath) {
    for (const WideFunction& f : kFunctions) {
        Expected e;
        for (std::size_t i = 0; i < f.hardest_count; ++i) {
            e.Add(f.odd, f.hardest[i].input, f.hardest[i].result);
        }
        ExpectOnEveryPath(f, e);
    }
}

std::uint64_t Fnv1a(std::uint64_t hash, std::uint32_t word) {
    for (int k = 0; k < 4; ++k) {
        hash ^= (word >> (8 * k)) & 0xffu;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// The spread of the exactness test, every class of float, against the
// oracle's hashes: a block at a time, in calls of uneven length.
TEST(WideElementary, SpreadOfAMillionInputsOnEveryPath) {
    const std::uint32_t blocks = reference::kSpreadCount / reference::kSpreadBlock;
    std::vector<float> inputs(reference::kSpreadBlock);
    for (const WideFunction& f : kFunctions) {
        for (WidePath path : AvailablePaths()) {
            std::vector<std::uint32_t> wrongBlocks;
            for (std::uint32_t b = 0; b < blocks; ++b) {
                for (std::uint32_t i = 0; i < reference::kSpreadBlock; ++i) {
                    inputs[i] =
                        FromBits((b * reference::kSpreadBlock + i) * reference::kSpreadMultiplier);
                }
                std::uint64_t hash = 0xcbf29ce484222325ull;
                for (float y : InUnevenCalls(f, path, inputs)) hash = Fnv1a(hash, Bits(y));
                if (hash != f.spread_hashes[b]) wrongBlocks.push_back(b);
            }
            EXPECT_TRUE(wrongBlocks.empty())
                << f.name << " on the " << morvel::elementary::WidePathName(path)
                << " path: " << wrongBlocks.size() << " of " << blocks << " blocks differ";
        }
    }
}

// Lanes the quick path leaves (NaNs, infinities, huge arguments, asin beyond
// 1, tiny and zero arguments) in every position of a group, beside lanes it
// decides: each lane's result must be its own.
TEST(WideElementary, SpecialLanesInEveryPositionMatchTheScalarFunctions) {
    const std::uint32_t specials[] = {
        0x00000000u, 0x80000000u, 0x00000001u, 0x7f800000u, 0xff800000u, 0x7fc00000u,
        0x7f800001u, 0xff812345u, 0x7f7fffffu, 0x49800000u, 0x497fffffu, 0x39800000u,
        0x397fffffu, 0x3f800000u, 0xbf800001u, 0x3f7fffffu, 0x41800000u, 0x417fffffu,
        0x40490fdbu, 0x3fc90fdbu, 0x3d800000u, 0x3d900000u, 0x3f000000u, 0xbf000001u,
    };
    const float ordinary = 0.7f;
    for (const WideFunction& f : kFunctions) {
        for (WidePath path : AvailablePaths()) {
            for (std::uint32_t special : specials) {
                for (std::size_t length = 1; length <= 9; ++length) {
                    for (std::size_t at = 0; at < length; ++at) {
                        std::vector<float> x(length, ordinary);
                        x[at] = FromBits(special);
                        std::vector<float> y(length);
                        f.each(x.data(), y.data(), length, path);
                        for (std::size_t k = 0; k < length; ++k) {
                            ASSERT_EQ(Hex(Bits(f.scalar(x[k]))), Hex(Bits(y[k])))
                                << f.name << " on the " << morvel::elementary::WidePathName(path)
                                << " path, " << Hex(Bits(x[k])) << " in lane " << k << " of "
                                << length;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
