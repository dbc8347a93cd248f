/*
 * Computes SHA-256 through OpenSSL's EVP interface and renders the digest as lower-case hex. A
 * Sha256 is fed with Add, then read once with HexDigest. Sha256Hex wraps that sequence for a
 * single buffer, and ParseSha256 normalises digest text for comparison with HexDigest's output.
 */
#include "update/sha256.h"

#include <openssl/evp.h>

#include <cctype>

namespace velmora::update {

void Sha256::Cleanup::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  // When the context cannot be allocated, Add does nothing and HexDigest returns an empty string,
  // which never equals a 64-digit digest.
  if (context_) EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr);
}

Sha256::~Sha256() = default;

void Sha256::Add(const void* data, size_t size) {
  if (context_) EVP_DigestUpdate(context_.get(), data, size);
}

std::string Sha256::HexDigest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!context_ || EVP_DigestFinal_ex(context_.get(), digest, &length) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // The high nibble comes first, so the byte 0xA5 becomes "a5".
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0xF];
  }
  return text;
}

std::string Sha256Hex(std::string_view data) {
  Sha256 digest;
  digest.Add(data.data(), data.size());
  return digest.HexDigest();
}

std::optional<std::string> ParseSha256(const std::string& text) {
  // Checking the length first means the loop only ever inspects exactly 64 characters.
  if (text.size() != 64) return std::nullopt;
  std::string lower = text;
  for (char& c : lower) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower;
}

}  // namespace velmora::update
