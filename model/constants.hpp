#pragma once

#include <string_view>

namespace model {

// The key names of the progress store as the episodes know them. Every episode has its own set of
// twelve names (prefix "", "B", "J", "W", "V" or "S"), but all sets hold the same keys: the puzzle
// flags and counters are shared, because only one episode is open at a time. The letter after the
// prefix is the item letter: C cake, F fork, G gift, S spoon, H hat, V vehicle.
struct Constants {
  static constexpr std::string_view CH_SELECTED = "DL";  // the selected character
  static constexpr std::string_view CATG_SELE = "AA";    // the chosen episode

  // Puzzle flags ("YES" while the item's puzzle is open) and puzzle counters (pieces snapped).
  static constexpr std::string_view C_CLICKS = "ZERO";
  static constexpr std::string_view F_CLICKS = "ZERO1";
  static constexpr std::string_view G_CLICKS = "ZERO2";
  static constexpr std::string_view S_CLICKS = "ZERO3";
  static constexpr std::string_view H_CLICKS = "ZERO4";
  static constexpr std::string_view V_CLICKS = "ZERO5";
  static constexpr std::string_view C_DRAG = "0";
  static constexpr std::string_view F_DRAG = "01";
  static constexpr std::string_view G_DRAG = "02";
  static constexpr std::string_view S_DRAG = "03";
  static constexpr std::string_view H_DRAG = "04";
  static constexpr std::string_view V_DRAG = "05";

  static constexpr std::string_view BC_CLICKS = C_CLICKS;
  static constexpr std::string_view BF_CLICKS = F_CLICKS;
  static constexpr std::string_view BG_CLICKS = G_CLICKS;
  static constexpr std::string_view BS_CLICKS = S_CLICKS;
  static constexpr std::string_view BH_CLICKS = H_CLICKS;
  static constexpr std::string_view BV_CLICKS = V_CLICKS;
  static constexpr std::string_view BC_DRAG = C_DRAG;
  static constexpr std::string_view BF_DRAG = F_DRAG;
  static constexpr std::string_view BG_DRAG = G_DRAG;
  static constexpr std::string_view BS_DRAG = S_DRAG;
  static constexpr std::string_view BH_DRAG = H_DRAG;
  static constexpr std::string_view BV_DRAG = V_DRAG;

  static constexpr std::string_view JC_CLICKS = C_CLICKS;
  static constexpr std::string_view JF_CLICKS = F_CLICKS;
  static constexpr std::string_view JG_CLICKS = G_CLICKS;
  static constexpr std::string_view JS_CLICKS = S_CLICKS;
  static constexpr std::string_view JH_CLICKS = H_CLICKS;
  static constexpr std::string_view JV_CLICKS = V_CLICKS;
  static constexpr std::string_view JC_DRAG = C_DRAG;
  static constexpr std::string_view JF_DRAG = F_DRAG;
  static constexpr std::string_view JG_DRAG = G_DRAG;
  static constexpr std::string_view JS_DRAG = S_DRAG;
  static constexpr std::string_view JH_DRAG = H_DRAG;
  static constexpr std::string_view JV_DRAG = V_DRAG;

  static constexpr std::string_view WC_CLICKS = C_CLICKS;
  static constexpr std::string_view WF_CLICKS = F_CLICKS;
  static constexpr std::string_view WG_CLICKS = G_CLICKS;
  static constexpr std::string_view WS_CLICKS = S_CLICKS;
  static constexpr std::string_view WH_CLICKS = H_CLICKS;
  static constexpr std::string_view WV_CLICKS = V_CLICKS;
  static constexpr std::string_view WC_DRAG = C_DRAG;
  static constexpr std::string_view WF_DRAG = F_DRAG;
  static constexpr std::string_view WG_DRAG = G_DRAG;
  static constexpr std::string_view WS_DRAG = S_DRAG;
  static constexpr std::string_view WH_DRAG = H_DRAG;
  static constexpr std::string_view WV_DRAG = V_DRAG;

  static constexpr std::string_view VC_CLICKS = C_CLICKS;
  static constexpr std::string_view VF_CLICKS = F_CLICKS;
  static constexpr std::string_view VG_CLICKS = G_CLICKS;
  static constexpr std::string_view VS_CLICKS = S_CLICKS;
  static constexpr std::string_view VH_CLICKS = H_CLICKS;
  static constexpr std::string_view VV_CLICKS = V_CLICKS;
  static constexpr std::string_view VC_DRAG = C_DRAG;
  static constexpr std::string_view VF_DRAG = F_DRAG;
  static constexpr std::string_view VG_DRAG = G_DRAG;
  static constexpr std::string_view VS_DRAG = S_DRAG;
  static constexpr std::string_view VH_DRAG = H_DRAG;
  static constexpr std::string_view VV_DRAG = V_DRAG;

  static constexpr std::string_view SC_CLICKS = C_CLICKS;
  static constexpr std::string_view SF_CLICKS = F_CLICKS;
  static constexpr std::string_view SG_CLICKS = G_CLICKS;
  static constexpr std::string_view SS_CLICKS = S_CLICKS;
  static constexpr std::string_view SH_CLICKS = H_CLICKS;
  static constexpr std::string_view SV_CLICKS = V_CLICKS;
  static constexpr std::string_view SC_DRAG = C_DRAG;
  static constexpr std::string_view SF_DRAG = F_DRAG;
  static constexpr std::string_view SG_DRAG = G_DRAG;
  static constexpr std::string_view SS_DRAG = S_DRAG;
  static constexpr std::string_view SH_DRAG = H_DRAG;
  static constexpr std::string_view SV_DRAG = V_DRAG;
};

}  // namespace model
