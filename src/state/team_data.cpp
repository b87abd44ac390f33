/*
 * Holds the fixed table behind each team's name, kit and footballer's look. Rows draw on shared
 * skin and hair tones but spell out their kit colours. Everything here is constant data, ready
 * before any start-up code that runs could read it.
 */
#include "state/team_data.h"

namespace kick {

namespace {
// Several teams share a tone, so changing one recolours every row that names it: kSkinLight alone
// serves GER, ENG, NED and CRO.
constexpr Rgb kSkinLight{241, 200, 167}, kSkinFair{232, 184, 148}, kSkinOlive{203, 152, 110}, kSkinTan{176, 122, 83},
    kSkinBrown{132, 88, 56}, kSkinDark{92, 60, 38};
constexpr Rgb kHairBlack{30, 24, 20}, kHairBrown{90, 58, 34}, kHairBlond{222, 186, 104}, kHairRed{168, 78, 38},
    kHairDark{52, 36, 26};
}  // namespace

// Row order is the team number: TUR at index 0 is team 1, NGA at index 17 is team 18. Saves keep
// these numbers, so moving a row changes which team an existing save means. A missing row still
// compiles and leaves null names at the end. Shirt, trim and shorts share one type, so swapping
// them also goes unnoticed by the compiler.
const std::array<TeamInfo, kTeamCount> kTeams{{
    {"Türkiye", "TUR", {227, 10, 23}, {255, 255, 255}, {255, 255, 255}, kSkinOlive, kHairBlack, HairStyle::Short, true},
    {"Brezilya", "BRA", {254, 221, 0}, {0, 155, 58}, {0, 39, 118}, kSkinTan, kHairBlack, HairStyle::Curly, false},
    {"Almanya", "GER", {255, 255, 255}, {20, 20, 20}, {20, 20, 20}, kSkinLight, kHairBlond, HairStyle::SidePart, false},
    {"Arjantin", "ARG", {117, 170, 219}, {255, 255, 255}, {20, 20, 60}, kSkinFair, kHairBrown, HairStyle::Long, true},
    {"Fransa", "FRA", {0, 35, 149}, {255, 255, 255}, {255, 255, 255}, kSkinBrown, kHairBlack, HairStyle::Buzz, false},
    {"İspanya", "ESP", {198, 11, 30}, {255, 196, 0}, {0, 38, 100}, kSkinOlive, kHairDark, HairStyle::SidePart, true},
    {"İtalya", "ITA", {0, 82, 180}, {255, 255, 255}, {255, 255, 255}, kSkinFair, kHairDark, HairStyle::Short, false},
    {"İngiltere", "ENG", {255, 255, 255}, {206, 17, 36}, {0, 36, 125}, kSkinLight, kHairRed, HairStyle::Short, false},
    {"Hollanda", "NED", {255, 110, 0}, {255, 255, 255}, {0, 0, 0}, kSkinLight, kHairBlond, HairStyle::Buzz, false},
    {"Portekiz", "POR", {160, 16, 36}, {0, 102, 0}, {0, 102, 0}, kSkinOlive, kHairBlack, HairStyle::Mohawk, false},
    {"Belçika", "BEL", {200, 16, 46}, {253, 218, 36}, {0, 0, 0}, kSkinFair, kHairBrown, HairStyle::Curly, true},
    {"Hırvatistan", "CRO", {255, 255, 255}, {255, 0, 0}, {23, 23, 150}, kSkinLight, kHairBrown, HairStyle::Long, false},
    {"Uruguay", "URU", {90, 170, 225}, {20, 20, 20}, {20, 20, 20}, kSkinFair, kHairBlack, HairStyle::Long, true},
    {"Meksika", "MEX", {0, 104, 71}, {255, 255, 255}, {255, 255, 255}, kSkinTan, kHairBlack, HairStyle::Short, true},
    {"Japonya",
     "JPN",
     {0, 40, 130},
     {255, 255, 255},
     {255, 255, 255},
     kSkinFair,
     kHairBlack,
     HairStyle::SidePart,
     false},
    {"Güney Kore", "KOR", {205, 46, 58}, {0, 0, 0}, {0, 0, 0}, kSkinFair, kHairBlack, HairStyle::Buzz, false},
    {"Fas", "MAR", {193, 39, 45}, {0, 98, 51}, {0, 98, 51}, kSkinTan, kHairBlack, HairStyle::Bald, true},
    {"Nijerya", "NGA", {0, 135, 81}, {255, 255, 255}, {0, 135, 81}, kSkinDark, kHairBlack, HairStyle::Afro, false},
}};

}  // namespace kick
