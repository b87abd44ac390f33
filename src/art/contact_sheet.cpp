// One PNG with every sprite, labelled, plus the leg poses and a few whole footballers, for
// looking at the art as a whole.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/paint.h"
#include "art/pictures.h"

namespace art {

namespace {

enum class CellKind { Sprite, Legs, Footballer };

struct Cell {
  CellKind kind;
  std::string label;
  double w, h;
  std::string sprite;  // CellKind::Sprite
  int pose = 0;        // the others
  double phase = 0;
  int team = 0;
  bool human = false;  // faces left, wears a shop head
};

void drawFootballer(cairo_t* cr, const Cell& c) {
  // Rough proportions of the match: a big head on a small shirt above the legs.
  const kick::TeamInfo& t = kick::kTeams[static_cast<std::size_t>(c.team)];
  const double legH = c.h * 0.36, legW = legH * kLegsAspect;
  const double bodyS = c.h * 0.34, headS = c.h * 0.5, cx = c.w / 2;
  {
    Saved s(cr);
    cairo_translate(cr, cx - legW / 2, c.h - legH);
    drawLegs(cr, legW, legH, c.pose, c.phase, t.shorts, t.shirt, !c.human, c.human ? 2 : 0);
  }
  {
    Saved s(cr);
    cairo_translate(cr, cx - bodyS / 2, c.h - legH - bodyS * 0.8);
    drawSprite("body[" + std::to_string(c.team) + "]", cr, bodyS, bodyS);
  }
  Saved s(cr);
  cairo_translate(cr, cx - headS / 2, c.h - legH - bodyS * 0.62 - headS);
  const std::string head =
      c.human ? "heads[" + std::to_string((c.team * 7) % 36) + "]" : "head[" + std::to_string(c.team) + "]";
  drawSprite(head, cr, headS, headS);
}

std::vector<Cell> allCells(double ch) {
  std::vector<Cell> cells;
  for (const std::string& n : spriteNames()) {
    const double a = spriteAspect(n);
    // Wide strips are shown lower and the stadiums larger, so each reads at a glance.
    const double h = a > 3.5 ? ch * 0.55 : (n.rfind("stadiums", 0) == 0 ? ch * 1.6 : ch);
    cells.push_back({CellKind::Sprite, n, h * a, h, n});
  }
  const char* poseNames[] = {"stand", "run", "jump", "kick"};
  const double legH = ch * 0.8;
  for (int pose = 0; pose < 4; ++pose) {
    const int phases = (pose == kPoseRun || pose == kPoseKick) ? 4 : 1;
    for (int i = 0; i < phases; ++i) {
      const double ph = i / double(phases);
      std::string label = "legs ";
      label += poseNames[pose];
      if (phases > 1) {
        label += ' ';
        label += std::to_string(ph).substr(0, 4);
      }
      cells.push_back({CellKind::Legs, label, legH * kLegsAspect, legH, "", pose, ph, pose * 4 + i, i % 2 == 1});
    }
  }
  for (int k = 0; k < 6; ++k) {
    const int team = k * 3;
    const bool human = k % 2 == 1;
    cells.push_back({CellKind::Footballer,
                     std::string(human ? "human " : "computer ") + kick::kTeams[static_cast<std::size_t>(team)].code,
                     ch * 1.3, ch * 1.6, "", k % 4, 0.3, team, human});
  }
  return cells;
}

}  // namespace

bool writeContactSheet(const std::string& path, int cellHeight) {
  const double ch = std::max(24, cellHeight);
  const std::vector<Cell> cells = allCells(ch);

  // Flow the cells into rows.
  const double sheetW = ch * 16, gap = ch * 0.12, label = 14;
  std::vector<std::pair<double, double>> pos;
  double x = gap, y = gap, rowH = 0;
  for (const Cell& c : cells) {
    if (x + c.w > sheetW - gap && x > gap) {
      x = gap;
      y += rowH + label + gap;
      rowH = 0;
    }
    pos.emplace_back(x, y);
    x += c.w + gap;
    rowH = std::max(rowH, c.h);
  }
  const int width = static_cast<int>(sheetW), height = static_cast<int>(std::ceil(y + rowH + label + gap));

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  setColor(cr, hex(0x6f7f8f));
  cairo_paint(cr);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    const auto [cx, cy] = pos[i];
    // A faint checker shows where the picture is transparent.
    setColor(cr, hex(0x7b8b9b));
    for (double yy = 0; yy < c.h; yy += 8)
      for (double xx = (static_cast<int>(yy / 8) % 2) * 8; xx < c.w; xx += 16)
        cairo_rectangle(cr, cx + xx, cy + yy, std::min(8.0, c.w - xx), std::min(8.0, c.h - yy));
    cairo_fill(cr);
    {
      Saved s(cr);
      cairo_translate(cr, cx, cy);
      if (c.kind == CellKind::Sprite) {
        drawSprite(c.sprite, cr, c.w, c.h);
      } else if (c.kind == CellKind::Legs) {
        const kick::TeamInfo& t = kick::kTeams[static_cast<std::size_t>(c.team % kick::kTeamCount)];
        drawLegs(cr, c.w, c.h, c.pose, c.phase, t.shorts, t.shirt, !c.human, c.team % 3);
      } else {
        drawFootballer(cr, c);
      }
    }
    useFont(cr, 10, false);
    setColor(cr, hex(0xffffff));
    cairo_move_to(cr, cx, cy + c.h + 11);
    cairo_show_text(cr, c.label.c_str());
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace art
