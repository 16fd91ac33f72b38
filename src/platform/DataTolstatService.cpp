/*
 * Hands the app's analytics events to a plugin that the singleton makes on first use. Each event
 * goes from the service to the plugin and from there to Java; without a plugin it is dropped.
 */
#include "platform/DataTolstatService.h"

#include <new>

#include "platform/DataTolstatPlugin.h"
#include "platform/NewInitialised.h"

DataTolstatService* DataTolstatService::getInstance() {
    static DataTolstatService* instance = nullptr;
    if (!instance) {
        // When the allocation fails the pointer stays null, and the next call tries again.
        instance = new (std::nothrow) DataTolstatService();
        if (instance) {
            // The result is not checked: a service without a plugin is kept and records nothing.
            instance->init();
            instance->autorelease();
        }
    }
    return instance;
}

bool DataTolstatService::init() {
    plugin = newInitialised<DataTolstatPlugin>();
    // Balances the autorelease in getInstance, which would otherwise free the singleton.
    retain();
    return plugin != nullptr;
}

void DataTolstatService::recordPage(const std::string& page) {
    if (plugin) plugin->recordPage(page);
}

void DataTolstatService::recordCountEvent(const std::string& event) {
    if (plugin) plugin->recordCountEvent(event);
}

void DataTolstatService::recordCalculateEvent(const std::string& event, int value) {
    if (plugin) plugin->recordCalculateEvent(event, value);
}

void DataTolstatService::recordPropertyEvent(const std::string& event, const std::string& property) {
    if (plugin) plugin->recordPropertyStringEvent(event, property);
}

void DataTolstatService::recordPropertyEvent(const std::string&, int) {}
