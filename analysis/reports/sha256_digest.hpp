// SHA-256 (FIPS 180-4) of a byte string, for the calculation sheet's title
// block: the digest of the wall description's bytes names exactly the input
// a sheet was made from, so a printed sheet can be matched to its file
// (sha256sum wall.json prints the same hex).
#ifndef MORVEL_WALL_SHA256_DIGEST_HPP
#define MORVEL_WALL_SHA256_DIGEST_HPP

#include <string>

namespace morvel_wall {

// The digest as 64 lower-case hex digits.
std::string Sha256Hex(const std::string& bytes);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SHA256_DIGEST_HPP
