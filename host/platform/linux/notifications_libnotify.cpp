#include "platform/notifications.h"

#include <libnotify/notify.h>

namespace vantrel::platform {

namespace {

constexpr char const* sender_name = "Tovalen";
constexpr int short_duration_ms = 5000;

std::string escape_markup(std::string const& text)
{
    gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
    std::string out = escaped;
    g_free(escaped);
    return out;
}

}

bool show_notification(std::string const& title, std::string const& body)
{
    if (!notify_is_initted() && !notify_init(sender_name))
        return false;
    // Notification services may read the body as markup; escaped, it shows literally.
    NotifyNotification* notification = notify_notification_new(title.c_str(), escape_markup(body).c_str(), nullptr);
    notify_notification_set_app_name(notification, sender_name);
    notify_notification_set_timeout(notification, short_duration_ms);
    notify_notification_set_hint(notification, "suppress-sound", g_variant_new_boolean(TRUE));
    GError* error = nullptr;
    bool shown = notify_notification_show(notification, &error);
    if (error)
        g_error_free(error);
    g_object_unref(notification);
    return shown;
}

}
