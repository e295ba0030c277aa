// The way out: leave graphics, offer the order form after a normal quit, and give back
// the interrupts and the Ctrl-Break state on every way out.
#include <cctype>
#include <string>

#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "shell/hooks.h"
#include "shell/main.h"
#include "video/video_modes.h"

namespace {

constexpr std::size_t form_width = 68;

// One inner line of the form: "| " + text padded to the frame + "|".
std::string formLine(const std::string& text) {
    std::string line = "| " + text;
    if (line.size() > form_width - 1) line.resize(form_width - 1);
    line.resize(form_width - 1, ' ');
    return line + "|\n";
}

// The fill-in lines end in underscores up to the frame.
std::string fillLine(const std::string& text) {
    std::string line = "| " + text;
    line.resize(form_width - 1, '_');
    return line + "|\n";
}

}  // namespace

void orderForm() {
    dos::print("Would you like to generate an order form (Y/N)?\n");
    bios::Key key = bios::read_key();
    if (std::toupper(key.ascii) != 'Y') return;
    const std::string frame = std::string(form_width, '-') + "\n";
    std::string form = "\n" + frame;
    form += formLine("Order form for Tessarix Workshop (PC version)");
    form += formLine("");
    form += fillLine("Name:      ");
    form += fillLine("Address:   ");
    form += fillLine("City:      ________________________ State: _____ Zip: ");
    form += fillLine("Telephone: (_____)");
    form += formLine("");
    form += formLine("This edition is free to use, so no check or money order is");
    form += formLine("needed: send the form with your wishes for the next version.");
    form += formLine("");
    form += formLine("Tessarix Workshop, Linux edition");
    form += formLine("Problems and wishes: report them where you got the program,");
    form += formLine("for example in the issue tracker of the project.");
    form += frame + "\n";
    form += "(Press the Print Screen key to print this order form)\n";
    dos::print(form.c_str());
}

void exitHandler() {
    static bool ran = false;
    if (ran) return;
    ran = true;
    close_video();
    if (orderFormWanted) orderForm();
    unhookPrintScreen();
    unhookBreakAndErrors();
    dos::set_break_checking(savedBreakFlag != 0);
}
