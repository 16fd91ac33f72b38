/*
 * Splits a form body into pairs kept in body order, which has() and value() search from the front.
 */
#include "sim/server/FormFields.h"

namespace sim {

FormFields FormFields::parse(const std::string& body) {
    FormFields form;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        // Empty pieces, as in "a=1&&b=2", leave no field.
        if (end > start) {
            const std::string piece = body.substr(start, end - start);
            // The first "=" divides, so "a=b=c" has the value "b=c". A piece without one becomes a
            // key with an empty value, which has() can tell from a missing key.
            const size_t eq = piece.find('=');
            if (eq == std::string::npos) {
                form.fields_.emplace_back(piece, std::string());
            } else {
                form.fields_.emplace_back(piece.substr(0, eq), piece.substr(eq + 1));
            }
        }
        start = end + 1;
    }
    return form;
}

bool FormFields::has(const std::string& key) const {
    for (const auto& field : fields_) {
        if (field.first == key) return true;
    }
    return false;
}

std::string FormFields::value(const std::string& key) const {
    for (const auto& field : fields_) {
        if (field.first == key) return field.second;
    }
    return std::string();
}

}  // namespace sim
