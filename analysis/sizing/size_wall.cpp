#include "sizing/size_wall.hpp"

#include <algorithm>
#include <cstring>
#include <map>

#include "description/input_fields.hpp"
#include "sizing/sized_description.hpp"
#include "sizing/wall_trial.hpp"
#include "sweep/wall_run.hpp"

namespace morvel_wall {
namespace {

// What the search keeps of a trial.
struct Outcome {
    bool valid = false;
    bool passes = false;
    int failures = 0;
    double objective = 0;
    unsigned failingFamilies = 0;  // bit per CheckFamily that has a failing check
    // The wall is too short in front: it slides, or its resultant falls
    // outside the eccentricity limit on the toe's side, or the ground under
    // the toe is overloaded; or it is no valid wall. A longer toe adds
    // weight and moves the resultant towards the heel, mending each.
    bool tooShort = false;
    std::vector<std::string> failing;  // labels; or the reason it is invalid
};

unsigned Bit(CheckFamily family) { return 1u << static_cast<unsigned>(family); }

bool TooShortInFront(const WallAnalysis& a) {
    for (const DesignCase& c : a.cases) {
        const StabilityAnalysis& s = c.stability;
        const bool towardsToe = s.hasResultant && s.eccentricity > 0;
        if (s.sliding.verdict == Verdict::Fail) return true;
        if (towardsToe && (s.overturning.verdict == Verdict::Fail ||
                           s.bearing.verdict == Verdict::Fail)) {
            return true;
        }
        if (!s.hasResultant) return true;  // the wall tips over the toe
    }
    return false;
}

using Index = std::vector<int>;  // one grid index per variable

// The search over the grid of one request. Trials are analysed once each and
// kept by their grid index.
class Search {
public:
    Search(const JsonValue& document, const WallInput& base, const SizingRequest& request)
        : document_(document), base_(base), request_(request) {
        for (std::size_t k = 0; k < request.variables.size(); ++k) {
            const SizingDimension d = request.variables[k].dimension;
            const int kk = static_cast<int>(k);
            if (d == SizingDimension::ToeLength) toe_ = kk;
            else if (d == SizingDimension::HeelLength) heel_ = kk;
            else if (IsPitch(d)) pitches_.push_back(kk);
            else thicknesses_.push_back(kk);
        }
    }

    // Finds the result's grid point: the least objective that passes, or
    // when none passes, the trial that fails the fewest checks.
    Index Run() {
        SearchGeometry();
        if (!found_) return leastFailing_;
        Index at = best_;
        for (const int p : pitches_) at[static_cast<std::size_t>(p)] = LargestPassingPitch(at, p);
        return Descend(at);
    }

    WallInput Make(const Index& at) const {
        WallInput input = base_;
        for (std::size_t k = 0; k < at.size(); ++k) {
            const SizingVariable& v = request_.variables[k];
            SetDimension(input, base_, v.dimension, v.values[static_cast<std::size_t>(at[k])]);
        }
        return input;
    }

    const Outcome& Evaluate(const Index& at) {
        const auto seen = outcomes_.find(at);
        if (seen != outcomes_.end()) return seen->second;
        RunWallTrial(document_, Make(at), request_.objective, trial_);
        ++trials_;
        Outcome o;
        o.valid = trial_.valid;
        o.passes = trial_.Passes();
        o.failures = trial_.failures;
        o.objective = trial_.objective;
        o.tooShort = !o.valid || TooShortInFront(trial_.analysis);
        if (!o.valid) o.failing.push_back(trial_.invalid);
        for (const CheckVerdict& c : trial_.checks) {
            if (c.verdict != Verdict::Fail) continue;
            o.failing.push_back(CheckLabel(c));
            o.failingFamilies |= Bit(c.family);
        }
        Record(at, o);
        return outcomes_.emplace(at, std::move(o)).first->second;
    }

    bool Passes(const Index& at) { return Evaluate(at).passes; }
    int trials() const { return trials_; }

    // The neighbour of a variable: one step smaller, a pitch one step larger
    // (less steel); false beyond the grid.
    bool Neighbour(const Index& at, std::size_t k, Index& next) const {
        next = at;
        const bool pitch = IsPitch(request_.variables[k].dimension);
        next[k] += pitch ? 1 : -1;
        return next[k] >= 0 && next[k] < static_cast<int>(request_.variables[k].values.size());
    }

private:
    std::size_t Size(int k) const {
        return request_.variables[static_cast<std::size_t>(k)].values.size();
    }

    double ObjectiveAt(const Index& at) const {
        return SizingObjectiveValue(Make(at), request_.objective);
    }

    void Record(const Index& at, const Outcome& o) {
        if (o.passes) {
            if (!found_ || o.objective < bestObjective_) {
                found_ = true;
                best_ = at;
                bestObjective_ = o.objective;
            }
            return;
        }
        // Among failing trials: a valid one before an invalid one, then
        // fewer failing checks, then the smaller objective.
        const bool better =
            leastFailing_.empty() ||
            (o.valid != leastValid_ ? o.valid
                                    : o.failures != leastFailures_ ? o.failures < leastFailures_
                                                                   : o.objective < leastObjective_);
        if (better) {
            leastFailing_ = at;
            leastValid_ = o.valid;
            leastFailures_ = o.failures;
            leastObjective_ = o.objective;
        }
    }

    // The stem and footing thicknesses over their grid, in increasing order
    // of the least objective they allow (both slabs at their shortest): once
    // that bound reaches the best found, no later combination can do better.
    void SearchGeometry() {
        Index at(request_.variables.size(), 0);
        std::vector<std::pair<double, Index>> ordered;
        for (;;) {
            ordered.emplace_back(ObjectiveAt(at), at);
            std::size_t t = 0;
            for (; t < thicknesses_.size(); ++t) {
                const auto k = static_cast<std::size_t>(thicknesses_[t]);
                if (static_cast<std::size_t>(++at[k]) < Size(thicknesses_[t])) break;
                at[k] = 0;
            }
            if (t == thicknesses_.size()) break;
        }
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& combo : ordered) {
            if (found_ && !(combo.first < bestObjective_)) break;
            SearchLengths(combo.second);
        }
    }

    Index At(Index at, int i, int j) const {
        if (toe_ >= 0) at[static_cast<std::size_t>(toe_)] = i;
        if (heel_ >= 0) at[static_cast<std::size_t>(heel_)] = j;
        return at;
    }

    // The least toe at heel j in [lo, hi] that is not too short, given
    // that hi is not: a longer toe is assumed never to make the wall too
    // short in front (Outcome::tooShort).
    int LeastToe(const Index& base, int j, int lo, int hi) {
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (!Evaluate(At(base, mid, j)).tooShort) hi = mid;
            else lo = mid + 1;
        }
        return hi;
    }

    // Toe and heel at the given thicknesses: a staircase walk over the
    // (heel, toe) grid. The heels are taken from the shortest; at each, the
    // least toe that is not too short is the one candidate (a longer toe
    // would only add concrete, or tip the resultant towards the heel), and it
    // is sought downwards from the previous heel's (a longer heel is assumed
    // to need no longer toe), so that the walk costs a few trials a heel.
    // Once even the shortest toe at a heel cannot beat the best found, no
    // longer heel can.
    void SearchLengths(const Index& base) {
        const int toes = toe_ >= 0 ? static_cast<int>(Size(toe_)) : 1;
        const int heels = heel_ >= 0 ? static_cast<int>(Size(heel_)) : 1;
        int toe = -1;  // the previous heel's least toe
        int drop = 1;  // how far it fell from the heel before
        std::vector<std::pair<int, int>> failedLeast;  // (heel, toe) of candidates that fail
        for (int j = 0; j < heels; ++j) {
            if (found_ && !(ObjectiveAt(At(base, 0, j)) < bestObjective_)) break;
            if (toe < 0 || !LowerToe(base, j, toe, drop)) {
                // No toe yet, or the previous one is too short here: upwards.
                if (Evaluate(At(base, toes - 1, j)).tooShort) continue;
                toe = LeastToe(base, j, toe + 1, toes - 1);
                drop = 1;
            }
            // The slabs do not change what the stem carries: a stem that
            // fails here fails at every toe and heel.
            const Outcome& least = Evaluate(At(base, toe, j));
            if ((least.failingFamilies & Bit(CheckFamily::Stem)) != 0) return;
            if (!least.passes) failedLeast.emplace_back(j, toe);
        }
        // After the walk, when the best wall found is close to the least:
        // the bound then keeps these scans short.
        for (const auto& least : failedLeast) LongerToes(base, least.first, least.second, toes);
    }

    // A least toe that is long enough in front may still fail another check
    // that a longer toe can mend (the heel slab, loaded less as the ground
    // pressure under it grows; the bearing under the heel). Once a passing
    // wall is known, the longer toes at this heel that could still beat it
    // are tried one by one: no monotonicity is assumed there; the bound of
    // the best wall decides how far.
    void LongerToes(const Index& base, int j, int toe, int toes) {
        if (!found_) return;
        for (int i = toe + 1; i < toes; ++i) {
            const Index at = At(base, i, j);
            if (!(ObjectiveAt(at) < bestObjective_) || Passes(at)) return;
        }
    }

    // The least toe at heel j from the previous heel's, `toe`, which fell by
    // `drop` there (both updated): false when `toe` is too short here. The
    // first probe is where the same fall would put it, since the least toe
    // falls about as fast from one heel to the next (a probe that is not too
    // short vouches for every longer toe, `toe` included); from there the
    // search gallops down (steps 1, 2, 4, ...) while the toe is not too
    // short, then halves back to the least one that is not.
    bool LowerToe(const Index& base, int j, int& toe, int& drop) {
        const int guess = std::max(0, toe - std::max(1, drop));
        int least = toe;
        if (guess < toe && !Evaluate(At(base, guess, j)).tooShort) {
            int good = guess, stride = 1;
            while (good - stride >= 0 && !Evaluate(At(base, good - stride, j)).tooShort) {
                good -= stride;
                stride *= 2;
            }
            least = LeastToe(base, j, std::max(0, good - stride + 1), good);
        } else {
            if (Evaluate(At(base, toe, j)).tooShort) return false;
            if (guess < toe) least = LeastToe(base, j, guess + 1, toe);
        }
        drop = toe - least;
        toe = least;
        return true;
    }

    // The largest pitch of variable p that passes with the rest at `at`,
    // where the finest passes; fewer bars are assumed never to make a
    // member stronger.
    int LargestPassingPitch(const Index& at, int p) {
        const int last = static_cast<int>(Size(p)) - 1;
        Index probe = at;
        const auto k = static_cast<std::size_t>(p);
        probe[k] = last;
        if (Passes(probe)) return last;
        int lo = at[k], hi = last;  // lo passes, hi fails
        while (hi - lo > 1) {
            probe[k] = lo + (hi - lo) / 2;
            if (Passes(probe)) lo = probe[k];
            else hi = probe[k];
        }
        return lo;
    }

    // The check that trusts no assumption: while a neighbour one step
    // smaller (a pitch one step larger) passes with no larger objective, it
    // is taken. Each move lowers the objective or coarsens a pitch, so the
    // loop ends.
    Index Descend(Index at) {
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t k = 0; k < at.size() && !moved; ++k) {
                Index next;
                if (!Neighbour(at, k, next)) continue;
                const Outcome& o = Evaluate(next);
                if (o.passes && o.objective <= Evaluate(at).objective) {
                    at = next;
                    moved = true;
                }
            }
        }
        return at;
    }

    const JsonValue& document_;
    const WallInput& base_;
    const SizingRequest& request_;
    int toe_ = -1, heel_ = -1;
    std::vector<int> thicknesses_, pitches_;
    std::map<Index, Outcome> outcomes_;  // nodes stay put: references to them last
    WallTrial trial_;
    int trials_ = 0;
    bool found_ = false;
    Index best_;
    double bestObjective_ = 0;
    Index leastFailing_;
    bool leastValid_ = false;
    int leastFailures_ = 0;
    double leastObjective_ = 0;
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool SizeWallInput(const JsonValue& document, const WallInput& input,
                   const SizingRequest& request, SizingResult& result, std::string& error) {
    if (!input.stabilityGiven) {
        error = "a wall is sized against its checks: the description needs a \"Stability\" object";
        return false;
    }
    Search search(document, input, request);
    const Index at = search.Run();
    const Outcome sized = search.Evaluate(at);
    if (!sized.valid) {
        error = "no wall within the bounds is valid: " + sized.failing.front();
        return false;
    }
    result = SizingResult{};
    result.objective = request.objective;
    for (std::size_t k = 0; k < at.size(); ++k) {
        const SizingVariable& v = request.variables[k];
        SizedDimension d;
        d.dimension = v.dimension;
        d.from = v.from;
        d.to = v.to;
        d.step = v.step;
        d.value = v.values[static_cast<std::size_t>(at[k])];
        Index next;
        d.atBound = !search.Neighbour(at, k, next);
        if (!d.atBound) {
            d.neighbour = v.values[static_cast<std::size_t>(next[k])];
            const Outcome& o = search.Evaluate(next);
            if (o.valid) d.governing = o.failing;
            else d.neighbourInvalid = o.failing.front();
        }
        result.dimensions.push_back(std::move(d));
    }

    // The verification: the description written, read back by the reader
    // and analysed from scratch must give the trial's floats and verdicts.
    const WallInput trial = search.Make(at);
    result.description = SizedDescriptionText(document, input, trial);
    std::string why;
    if (!ReadWall(result.description, std::string(), result.input, why) ||
        !AnalyseWall(result.input, result.analysis, why)) {
        error = "the sized wall's description does not read back: " + why;
        return false;
    }
    for (const InputField& field : WallFields()) {
        if (field.real == nullptr) continue;
        if (!SameBits(result.input.wall.*field.real, trial.wall.*field.real)) {
            error = std::string("the sized wall's description reads back another ") + field.name;
            return false;
        }
    }
    result.checks = ListCheckVerdicts(result.analysis);
    int failures = 0;
    for (const CheckVerdict& c : result.checks) {
        if (c.verdict != Verdict::Fail) continue;
        ++failures;
        result.failing.push_back(CheckLabel(c));
    }
    if (failures != sized.failures) {
        error = "the sized wall analysed from its description has other verdicts than its trial";
        return false;
    }
    result.passes = failures == 0;
    result.objectiveValue = SizingObjectiveValue(result.input, request.objective);
    result.trials = search.trials();
    return true;
}

namespace {

bool ReadRequest(const WallInput& input, const std::vector<std::string>& variables,
                 SizingObjective objective, SizingRequest& request, std::string& error) {
    request.objective = objective;
    for (const std::string& variable : variables) {
        SizingVariable v;
        if (!ParseSizingVariable(variable, input, v, error)) return false;
        request.variables.push_back(v);
    }
    return SettleSizingRequest(request, error);
}

}  // namespace

bool CheckSizingVariables(const std::string& text, const std::vector<std::string>& variables,
                          std::string& error) {
    WallInput input;
    std::string unread;
    if (!ReadWall(text, "", input, unread)) return true;
    SizingRequest request;
    return ReadRequest(input, variables, SizingObjective::ConcreteArea, request, error);
}

bool SizeWall(const std::string& text, const std::string& source,
              const std::vector<std::string>& variables, SizingObjective objective,
              SizingResult& result, std::string& error) {
    WallInput input;
    if (!ReadWall(text, source, input, error)) return false;
    JsonValue document;
    if (!ParseJsonDocument(text, document, error)) return false;  // the reader parsed it already
    SizingRequest request;
    return ReadRequest(input, variables, objective, request, error) &&
           SizeWallInput(document, input, request, result, error);
}

}  // namespace morvel_wall
