#pragma once
// The game's narrow door to the product-analytics service: events with properties and user
// properties. The analytics layer installs the real service; until then calls go nowhere.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace Tollvane {

using AnalyticsValue = std::variant<int32_t, std::string>;
using AnalyticsProperties = std::map<std::string, AnalyticsValue>;

class IProductAnalytics {
public:
    virtual ~IProductAnalytics() = default;
    virtual void SetUserProperties(const AnalyticsProperties& properties) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsProperties& properties) = 0;

    // The installed service; a do-nothing one when none is.
    static IProductAnalytics& Current();
    static void Install(IProductAnalytics* service) { installed_ = service; }

private:
    class NoAnalytics;
    static inline IProductAnalytics* installed_ = nullptr;
};

class IProductAnalytics::NoAnalytics final : public IProductAnalytics {
public:
    void SetUserProperties(const AnalyticsProperties&) override {}
    void LogEvent(const std::string&, const AnalyticsProperties&) override {}
};

inline IProductAnalytics& IProductAnalytics::Current() {
    static NoAnalytics none;
    return installed_ ? *installed_ : none;
}

}  // namespace Tollvane
