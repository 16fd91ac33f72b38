#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sim {

// The fields of a form body as the app writes it: "key=value" pieces joined by "&",
// values raw (the app does not percent-encode them), so nothing is decoded here.
class FormFields {
public:
    using Field = std::pair<std::string, std::string>;

    static FormFields parse(const std::string& body);

    const std::vector<Field>& fields() const { return fields_; }
    bool has(const std::string& key) const;
    // The first field of that name; "" when there is none.
    std::string value(const std::string& key) const;

private:
    std::vector<Field> fields_;
};

}  // namespace sim
