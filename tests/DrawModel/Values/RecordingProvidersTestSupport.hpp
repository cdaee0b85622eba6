// Deterministic providers that write down every call, so a test can check which provider was asked and
// in what order. Identifiers count up from "<prefix>1", random values from 101 and times from 5001, so
// every drawn value shows which call produced it.
#pragma once

#include "DrawModel/Values/ElementProviders.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantiro {

namespace TestProviders {

struct ProviderLog {
    std::vector<std::string> calls;
    int ids = 0;
    std::int64_t random = 100;
    std::int64_t time = 5000;
};

class RecordingProviders {
public:
    explicit RecordingProviders(std::string idPrefix)
        : log(std::make_shared<ProviderLog>()), providers(make(log, std::move(idPrefix))) {}

    std::shared_ptr<ProviderLog> log;
    ElementProviders providers;

    const std::vector<std::string>& calls() const { return log->calls; }

private:
    static ElementProviders make(const std::shared_ptr<ProviderLog>& log, std::string idPrefix) {
        return ElementProviders{
            ElementIDProvider{[log, idPrefix = std::move(idPrefix)] {
                log->calls.push_back("id");
                return *ElementID::fromRawValue(idPrefix + std::to_string(++log->ids));
            }},
            ClockProvider{[log] {
                log->calls.push_back("clock");
                return ++log->time;
            }},
            RandomProvider{[log] {
                log->calls.push_back("random");
                return ++log->random;
            }},
        };
    }
};

} // namespace TestProviders

} // namespace vantiro
