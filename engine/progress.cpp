// What the pass draws on the screen besides the stereogram: the progress marks of each
// strip and the two fusion dots.
#include "engine/stereo.h"
#include "ui/input.h"
#include "video/gfx/graphics.h"
#include "video/video_modes.h"

void showStripProgress(int strip, int percent) {
    const StereoPass& pass = stereoPass;
    const int x = pass.regionX + strip * pass.stripWidth;
    const int w = static_cast<uint16_t>(static_cast<uint16_t>(pass.stripWidth * percent) / 100);
    const int t = scale_y(32), d = scale_y(6);
    const int top = pass.regionY, bottom = pass.regionY + pass.regionHeight;
    fill_rect(x, top, w, t, ui_white(), ui_white(), 0);
    fill_rect(x, top + t, w, d, ui_black(), ui_black(), 0);
    fill_rect(x, bottom - t - d, w, d, ui_black(), ui_black(), 0);
    fill_rect(x, bottom - t, w, t, ui_white(), ui_white(), 0);
}

void drawFusionDots() {
    const FusionDotPlaces p = fusionDotPlaces(screen_width(), screen_height(), stereoPass.stripWidth);
    mouse_hide();
    set_colors(ui_white(), ui_black(), gfx::SOLID_LINE, gfx::NORM_WIDTH);
    gfx::fillellipse(p.leftX, p.y, p.rx, p.ry);
    gfx::fillellipse(p.rightX, p.y, p.rx, p.ry);
    mouse_show();
}
