// The files this program writes into the source tree: the library's table of
// hard cases, and the compiled-in reference data of the sampled check in the
// test suite.
#ifndef MORVEL_EXHAUSTIVE_GENERATED_TABLES_HPP
#define MORVEL_EXHAUSTIVE_GENERATED_TABLES_HPP

#include "exhaustive_run.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace morvel_exhaustive {

// The spread of the sampled check: input i is the bit pattern
// i * kSpreadMultiplier mod 2^32 for i < kSpreadCount (the multiplier is odd,
// so the inputs are distinct; they cover every sign, exponent and class,
// NaNs included), hashed in blocks of kSpreadBlock consecutive i.
constexpr std::uint32_t kSpreadMultiplier = 0x9e3779b1u;
constexpr std::uint32_t kSpreadCount = 1u << 20;
constexpr std::uint32_t kSpreadBlock = 1u << 14;

// 64-bit FNV-1a of the oracle's result bits (four bytes each, least
// significant first) per block of the spread.
std::vector<std::uint64_t> SpreadHashes(Function f, unsigned threads);

// The command that regenerates both files, for their header comments.
extern const char* const kRegenerateCommand;

// reports: one per function, in kAllFunctions order, each over every |x|.
void WriteHardCaseTable(const std::string& path, const std::vector<FunctionReport>& reports);
void WriteReferenceData(const std::string& path, const std::vector<FunctionReport>& reports,
                        const std::vector<std::vector<std::uint64_t>>& spread_hashes);

}  // namespace morvel_exhaustive

#endif  // MORVEL_EXHAUSTIVE_GENERATED_TABLES_HPP
