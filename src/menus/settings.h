#pragma once
// Settings of the menus that other screens share.

namespace kick::settings {

// The app's store page, opened by the "Destek Ol" buttons (main menu and season screen). The link
// opener refuses anything but http and https, so a bad value opens nothing.
inline constexpr const char* kStorePageLink = "https://kickabout.example/store";

}  // namespace kick::settings
