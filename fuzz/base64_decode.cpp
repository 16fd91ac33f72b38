// Base64 text from outside: decode must either fail cleanly or give bytes that encode back to the
// same length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/crypto/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string out;
    if (engine::Base64::decode(text, out)) {
        if (engine::Base64::encode(out).size() != text.size()) std::abort();
    } else if (!out.empty()) {
        std::abort();
    }
    return 0;
}
