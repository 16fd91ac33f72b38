/*
 * Passes each analytics operation straight on to the Java bridge function for it, holding no state
 * of its own. DataTolstatService makes the plugin through newInitialised, which runs init() and
 * would delete the object if that gave false.
 */
#include "platform/DataTolstatPlugin.h"

#include "platform/DataTolstatJni.h"

void DataTolstatPlugin::recordPage(std::string page) { DataTolstatJni_recordPage(page); }

void DataTolstatPlugin::recordCountEvent(std::string event) { DataTolstatJni_recordCountEvent(event); }

void DataTolstatPlugin::recordCalculateEvent(std::string event, int value) {
    DataTolstatJni_recordCalculateEvent(event, value);
}

void DataTolstatPlugin::recordPropertyStringEvent(std::string event, std::string property) {
    DataTolstatJni_recordPropertyStringEvent(event, property);
}

void DataTolstatPlugin::recordPropertyIntEvent(std::string event, int value) {
    DataTolstatJni_recordPropertyIntEvent(event, value);
}

bool DataTolstatPlugin::init() {
    retain();
    return true;
}
