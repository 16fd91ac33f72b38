#pragma once

#include <cstdint>
#include <string>

// One FAQ entry.
struct QuestionInfo {
    int32_t faq_id = 0;
    std::string question;
    std::string content;  // the answer
};
