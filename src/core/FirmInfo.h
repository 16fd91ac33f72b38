#pragma once

#include <cstdint>
#include <string>

// One firmware image the server offers; fields are named after the server's keys.
struct FirmInfo {
    int32_t firmware_module = 0;  // a FirmwareModule value; 0 in the empty record
    std::string module_name;
    std::string module_en_name;
    std::string firm_version;  // dotted a.b.c
    std::string file_name;     // stored under this name in the writable folder
    std::string down_address;
    std::string content;       // the server's update notes
};
