// SHA-256 digests as the update files carry them: 64 lower-case hexadecimal digits.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace velmora::update {

// A digest computed piece by piece.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(const void* data, size_t size);
  // The digest of everything added, in lower-case hexadecimal; ends the computation.
  std::string HexDigest();

 private:
  struct Cleanup {
    void operator()(evp_md_ctx_st* context) const;
  };
  std::unique_ptr<evp_md_ctx_st, Cleanup> context_;
};

// The digest of data in lower-case hexadecimal.
std::string Sha256Hex(std::string_view data);

// Text as a SHA-256 digest: 64 hexadecimal digits in either case, returned in lower case.
std::optional<std::string> ParseSha256(const std::string& text);

}  // namespace velmora::update
