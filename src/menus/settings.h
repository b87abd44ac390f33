#pragma once
// Settings of the menus that other screens share.

#include <string>

namespace kick::settings {

// The app's store page by default, opened by the "Destek Ol" buttons (main menu and season
// screen) and the rating dialog; the app's setting (Services::storePage) replaces it. The link
// opener refuses anything but http and https, so a bad value opens nothing.
inline constexpr const char* kStorePageLink = "https://kickabout.example/store";

// The store page the settings name.
inline std::string storePage(const std::string& setting) { return setting.empty() ? kStorePageLink : setting; }

}  // namespace kick::settings
