// The host process: switch the virtual PC on, then run the DOS program on it.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/main.h"

int main(int argc, char** argv) {
    std::vector<std::string> args = platform::start(argc, argv);
    std::vector<char*> dosArgv;
    for (auto& a : args) dosArgv.push_back(a.data());
    dosArgv.push_back(nullptr);
    return programMain(static_cast<int>(args.size()), dosArgv.data());
}
