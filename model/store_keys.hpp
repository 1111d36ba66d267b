#pragma once

#include <string_view>

#include "model/constants.hpp"

// The progress store's keys and the texts stored under them, spelled exactly as the store holds
// them (the misspellings are part of the saved data and must stay). Keys composed from codes
// ("CAKE" … "WVEHICLE", "3ITEMSOPENED_BA", "EXISTED_PROP_4" …) come from the builders in
// model/episodes.hpp and model/gifts.hpp; the fragments they are built from are listed here.
namespace model::keys {

// "FirstTime": present once the first launch was accepted; only its presence counts.
inline constexpr std::string_view FirstTime = "FirstTime";
// Activity flag: "YES" once the child has done something in the current scene.
inline constexpr std::string_view SomeThingHappend = "SomeThingHappend";
// Integers written 0 at the end of the intro video; nothing reads them.
inline constexpr std::string_view PannelNO = "PannelNO";
inline constexpr std::string_view Pannelscreens = "Pannelscreens";
inline constexpr std::string_view moviescreen = "moviescreen";

// The selected character's code ("DL" is both the key and the first character's code).
inline constexpr std::string_view SelectedCharacter = Constants::CH_SELECTED;
// The chosen episode's code.
inline constexpr std::string_view ChosenEpisode = Constants::CATG_SELE;

// The outfit: its kind ("VECHICLE", "PROP", "NONE") and its number (integer, 1 to 6).
inline constexpr std::string_view VORPNAME = "VORPNAME";
inline constexpr std::string_view VechicleOrPropNumber = "VechicleOrPropNumber";
// "YES" from a character pick until the child taps a gift in the cubby; absent reads as "YES".
inline constexpr std::string_view CHARRESET = "CHARRESET";

// Per item tap.
inline constexpr std::string_view GOINGHOME = "GOINGHOME";
inline constexpr std::string_view CLICKEDOBJ = "CLICKEDOBJ";
inline constexpr std::string_view BLAST_X = "BLAST_X";  // float
inline constexpr std::string_view BLAST_Y = "BLAST_Y";  // float
inline constexpr std::string_view Shuffleing = "Shuffleing";

// The gift kind ("VEHICLE" or "PROP") of the gift box being opened.
inline constexpr std::string_view VEHICLEORPROP = "VEHICLEORPROP";

// Fragments of the composed keys.
inline constexpr std::string_view ThreeItemsOpenedPrefix = "3ITEMSOPENED_";  // + episode code
inline constexpr std::string_view SixItemsOpenedPrefix = "6ITEMSOPENED_";    // + episode code
inline constexpr std::string_view ExistedPrefix = "EXISTED_";                // + gift kind + "_" + n
inline constexpr std::string_view PreviousPrefix = "PREVIOUS_";              // + gift kind
inline constexpr std::string_view FirstBoxSuffix = "_GIFTS_1_APPEARED";      // gift kind +
inline constexpr std::string_view SecondBoxSuffix = "_GIFTS_2_APPEARED";     // gift kind +

}  // namespace model::keys

namespace model::values {

// Flags are these two texts, never booleans; a reader that tests for YES treats all else as no.
inline constexpr std::string_view YES = "YES";
inline constexpr std::string_view NO = "NO";
// An item-done key's value once the item's blast has finished.
inline constexpr std::string_view DONE = "DONE";
// Outfit kinds under "VORPNAME". Note "VECHICLE" here against the gift kind "VEHICLE".
inline constexpr std::string_view NONE = "NONE";
inline constexpr std::string_view VECHICLE = "VECHICLE";
inline constexpr std::string_view PROP = "PROP";
// Gift kind under "VEHICLEORPROP" and inside the gift keys ("PROP" is shared with the outfit).
inline constexpr std::string_view VEHICLE = "VEHICLE";
// An ownership key holds this prefix followed by the gift number: "YES_4".
inline constexpr std::string_view OwnedPrefix = "YES_";

}  // namespace model::values
