// The arguments of one elementary function for some of a block of trial
// wedges, gathered so that the function is taken of all of them in one call
// (wide_elementary.hpp) and the results put back by wedge.
#ifndef MORVEL_EARTH_GATHERED_ARGUMENTS_HPP
#define MORVEL_EARTH_GATHERED_ARGUMENTS_HPP

#include <cstddef>

namespace morvel {

// Trial wedges worked as one block by the two families: enough to fill the
// vectors many times over, few enough for the stack.
inline constexpr int kWedgeBlock = 64;

class GatheredArguments {
   public:
    using EachFunction = void (*)(const float*, float*, std::size_t);

    // Wedge k (0 <= k < kWedgeBlock) of the block needs the function of x.
    void Add(int wedge, float x) {
        wedge_[count_] = wedge;
        argument_[count_] = x;
        ++count_;
    }

    // The function of every gathered argument, stored in the field of its
    // wedge's record (records[wedge].*field); other wedges' records are left
    // as they are.
    template <typename Record>
    void EvaluateInto(EachFunction each, Record* records, float Record::*field) const {
        float result[kWedgeBlock];
        each(argument_, result, count_);
        for (std::size_t k = 0; k < count_; ++k) records[wedge_[k]].*field = result[k];
    }

   private:
    int wedge_[kWedgeBlock];
    float argument_[kWedgeBlock];
    std::size_t count_ = 0;
};

}  // namespace morvel

#endif  // MORVEL_EARTH_GATHERED_ARGUMENTS_HPP
