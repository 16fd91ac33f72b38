#pragma once

#include <string>
#include <vector>

namespace android {

// A parsed JNI method signature such as "(Ljava/lang/String;I)Z".
class JavaSignature {
public:
    // The kinds the bridge passes; any other JNI type parses as Other and matches no argument.
    enum class Kind { Void, Boolean, Int, Float, String, ByteArray, Object, Other };

    // False for a malformed signature.
    static bool parse(const std::string& text, JavaSignature& out);

    const std::vector<Kind>& parameters() const { return parameters_; }
    Kind result() const { return result_; }

private:
    std::vector<Kind> parameters_;
    Kind result_ = Kind::Void;
};

}  // namespace android
