#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Incremental MD5 over OpenSSL's EVP digest: init, any number of updates, final.
// Used for request signatures and file checks; not for anything secret.
class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;

    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    // Starts a new digest; a finished object can be reused after this.
    void init();
    void update(const void* data, size_t size);
    void update(const std::string& text) { update(text.data(), text.size()); }
    // Finishes the digest. A second call without init() gives the digest of nothing.
    Digest final();
    // 32 lower-case hexadecimal digits.
    std::string finalHex();

    static std::string toHex(const Digest& digest);
    static std::string hexOf(const void* data, size_t size);
    static std::string hexOf(const std::string& text) { return hexOf(text.data(), text.size()); }

private:
    struct Context;
    std::unique_ptr<Context> context_;
    bool started_ = false;
};

}  // namespace engine
