#pragma once

#include <string>

// Native calls into the Java analytics class DataTolstatHelper (package "common"). Fire and
// forget: a missing method drops the event with a log line.

void DataTolstatJni_recordPage(const std::string& page);
void DataTolstatJni_recordCountEvent(const std::string& event);
void DataTolstatJni_recordCalculateEvent(const std::string& event, int value);
void DataTolstatJni_recordPropertyStringEvent(const std::string& event, const std::string& property);
void DataTolstatJni_recordPropertyIntEvent(const std::string& event, int value);
