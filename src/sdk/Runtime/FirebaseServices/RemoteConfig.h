/*
 * Pairs each tuning member with its key as text, so code can loop over the table to hand out
 * defaults and write server values without naming a member. The Firebase service works through
 * that table with std::visit, while other code can read the members directly.
 */
#pragma once
// The game's tuning values: one record whose field names are the remote-configuration
// keys, holding the built-in defaults until a fetch writes the server's values in place.
// The field table lists every key with its member, in declaration order.
#include <string>
#include <variant>
#include <vector>

namespace CorvaneSDK::Ads::Runtime::FirebaseServices {

// A new value needs both a member here and a row in Fields. Without the row it keeps its default,
// because the service neither registers nor applies it.
struct RemoteConfig {
    float inter_ad_capping_time = 20;
    float open_ad_capping_time = 30;
    float level_show_rate = 8;
    float element_count_show_rate = 5;
    float banner_collapsible_capping = 15;
    float ad_break_capping = 60;
    float element_count_show_inter = 5;
    float puzzle_level_show_inter = 3;
    float banner_normal_auto_refresh_timer = 8;
    float banner_collapsible_load_timeout = 20;
    bool open_ad_on = true;
    bool first_open_ad_on = false;
    bool inter_ad_on = true;
    bool mrec_ad_on = true;
    bool banner_ad_on = true;
    bool banner_collap_on = false;
    bool category_new_on = true;
    bool tutorial_new_on = true;
    bool daily_reward_on = true;
    bool lucky_spin_on = true;

    using Member = std::variant<float RemoteConfig::*, bool RemoteConfig::*, std::string RemoteConfig::*>;
    // The member pointer names a place in the type, not in one instance, so the same table serves
    // every record: record.*member reads or writes it. The name is a plain pointer, so it has to
    // refer to text that lives as long as the table, such as a literal.
    struct Field {
        const char* name;
        Member member;
    };
    static const std::vector<Field>& Fields();
};

inline const std::vector<RemoteConfig::Field>& RemoteConfig::Fields() {
    using R = RemoteConfig;
    // Built once, on the first call, and then only read; callers share this one table by
    // reference.
    static const std::vector<Field> fields{
        {"inter_ad_capping_time", &R::inter_ad_capping_time},
        {"open_ad_capping_time", &R::open_ad_capping_time},
        {"level_show_rate", &R::level_show_rate},
        {"element_count_show_rate", &R::element_count_show_rate},
        {"banner_collapsible_capping", &R::banner_collapsible_capping},
        {"ad_break_capping", &R::ad_break_capping},
        {"element_count_show_inter", &R::element_count_show_inter},
        {"puzzle_level_show_inter", &R::puzzle_level_show_inter},
        {"banner_normal_auto_refresh_timer", &R::banner_normal_auto_refresh_timer},
        {"banner_collapsible_load_timeout", &R::banner_collapsible_load_timeout},
        {"open_ad_on", &R::open_ad_on},
        {"first_open_ad_on", &R::first_open_ad_on},
        {"inter_ad_on", &R::inter_ad_on},
        {"mrec_ad_on", &R::mrec_ad_on},
        {"banner_ad_on", &R::banner_ad_on},
        {"banner_collap_on", &R::banner_collap_on},
        {"category_new_on", &R::category_new_on},
        {"tutorial_new_on", &R::tutorial_new_on},
        {"daily_reward_on", &R::daily_reward_on},
        {"lucky_spin_on", &R::lucky_spin_on},
    };
    return fields;
}

}  // namespace CorvaneSDK::Ads::Runtime::FirebaseServices
