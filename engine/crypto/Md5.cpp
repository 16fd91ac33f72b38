/*
 * Computes MD5 digests through an OpenSSL context owned by each object, with started_ telling
 * whether a digest is open. final closes it, and the next update or final opens a new one by
 * itself, so one object can hash several texts in turn.
 */
#include "engine/crypto/Md5.h"

#include <openssl/evp.h>

#include <new>

namespace engine {

struct Md5::Context {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Fetched once per object: the implicit fetch of EVP_md5() costs more than hashing a short text.
    EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    ~Context() {
        EVP_MD_free(md);
        EVP_MD_CTX_free(ctx);
    }
};

Md5::Md5() : context_(std::make_unique<Context>()) {
    // Context's destructor frees whichever of the two was obtained, as both OpenSSL free functions
    // accept null.
    if (!context_->ctx || !context_->md) throw std::bad_alloc();
    init();
}

// Defined here because unique_ptr needs the complete Context to delete it.
Md5::~Md5() = default;

void Md5::init() { started_ = EVP_DigestInit_ex(context_->ctx, context_->md, nullptr) == 1; }

void Md5::update(const void* data, size_t size) {
    if (!started_) init();
    if (size > 0) EVP_DigestUpdate(context_->ctx, data, size);
}

Md5::Digest Md5::final() {
    if (!started_) init();
    Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_->ctx, digest.data(), &length);
    started_ = false;
    return digest;
}

std::string Md5::finalHex() { return toHex(final()); }

std::string Md5::toHex(const Digest& digest) {
    static const char digits[] = "0123456789abcdef";
    std::string out(digest.size() * 2, '0');
    for (size_t i = 0; i < digest.size(); ++i) {
        // High half of the byte first: 0x4f gives "4f".
        out[2 * i] = digits[digest[i] >> 4];
        out[2 * i + 1] = digits[digest[i] & 0x0f];
    }
    return out;
}

std::string Md5::hexOf(const void* data, size_t size) {
    Md5 md5;
    md5.update(data, size);
    return md5.finalHex();
}

}  // namespace engine
