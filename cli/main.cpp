// tessarix: the workshop's engine from the command line.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "cli/animation.h"
#include "cli/batch.h"
#include "cli/files.h"
#include "cli/off_screen.h"
#include "cli/memory_need.h"
#include "cli/options.h"
#include "cli/output_kinds.h"

namespace {

int usage(const std::string& fault) {
    std::fprintf(stderr, "tessarix: %s (tessarix --help tells more)\n", fault.c_str());
    return 2;
}

// "out" and "a.png" give "out/a.png"; a folder that already ends in a slash gets no second one.
std::string joined(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

int main(int argc, char** argv) {
    // The picture's large buffers come from the heap and go back to it, so the next ones
    // reuse pages already mapped instead of faulting in fresh ones.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    Options o;
    if (auto fault = parseOptions(argc, argv, o)) return usage(*fault);
    if (o.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    if (o.listFormats) {
        std::fputs(outputKindList().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::puts("tessarix 1.0 (Tessarix Workshop)");
        return 0;
    }
    if (o.inputs.empty()) return usage("no input pictures");
    if (o.output.empty()) return usage("no output: give -o FILE, -o DIR/ or -o -");
    int standardInputs = 0;
    for (const std::string& in : o.inputs) standardInputs += in == "-";
    if (standardInputs > 1) return usage("standard input can be read only once");

    const bool toStdout = o.output == "-";
    // As compressors do: a picture's bytes are no use on a terminal.
    if ((toStdout || namesStandardOutput(o.output)) && isatty(STDOUT_FILENO))
        return usage("will not write a picture to a terminal; redirect standard output (> out.png) or give -o FILE");
    // One moving stereogram of all the inputs, or a file for each.
    const bool animation = o.animate || isGifName(o.output);
    if (animation && !toStdout && (o.output.back() == '/' || isDirectory(o.output)))
        return usage("a moving stereogram is one file: give -o NAME.png or -o NAME.gif");
    const bool folder = !animation && !toStdout && (o.inputs.size() > 1 || o.output.back() == '/' || isDirectory(o.output));
    if (toStdout && o.inputs.size() > 1 && !animation) return usage("several pictures cannot all go to standard output; give -o DIR/");
    const OutputKind* kind = nullptr;
    if (!o.format.empty()) {
        kind = outputKindNamed(o.format);
        if (!kind) return usage("unknown format '" + o.format + "' (tessarix --formats lists them)");
    } else if (folder || toStdout || animation) {
        kind = outputKindNamed("png");
    } else {
        kind = outputKindForFile(o.output);
        // A device or a pipe has no extension to tell: PNG, as for standard output.
        if (!kind && (isDeviceOrPipe(o.output) || namesStandardOutput(o.output))) kind = outputKindNamed("png");
        if (!kind) return usage("cannot tell the format from '" + o.output + "'; give --format (tessarix --formats lists them)");
    }
    if (animation && kind->format != 0) return usage("a moving stereogram is written as PNG or GIF, not as " + o.format);
    if (animation && !o.reveal.empty()) return usage("--reveal is not made for moving stereograms");
    const bool revealFolder = !o.reveal.empty() && o.reveal != "-" &&
                              (o.inputs.size() > 1 || o.reveal.back() == '/' || isDirectory(o.reveal));
    if (o.reveal == "-" && (toStdout || o.inputs.size() > 1)) return usage("--reveal - needs a single input and -o FILE");

    std::vector<Job> jobs;
    std::map<std::string, std::string> made;  // output path -> input
    for (const std::string& in : o.inputs) {
        if (animation) break;
        Job j;
        j.input = in;
        j.output = folder ? joined(o.output, stemOf(in) + "." + kind->extension) : o.output;
        if (!o.reveal.empty()) j.reveal = revealFolder ? joined(o.reveal, stemOf(in) + "-depth.png") : o.reveal;
        for (const std::string* path : {&j.output, &j.reveal}) {
            if (path->empty() || *path == "-") continue;
            if (auto [at, fresh] = made.emplace(*path, in); !fresh)
                return usage("'" + at->second + "' and '" + in + "' would both be written to " + *path);
        }
        jobs.push_back(j);
    }
    // An output that is one of the inputs (or the pattern) would lose that file: such a
    // job is refused before anything is written; the others go on.
    std::vector<std::string> readFrom = o.inputs;
    if (!o.pattern.empty()) readFrom.push_back(o.pattern);
    if (!o.texture.empty()) readFrom.push_back(o.texture);
    for (Job& j : jobs)
        for (const std::string* path : {&j.output, &j.reveal})
            if (j.refused.empty() && !path->empty() && *path != "-")
                for (const std::string& in : readFrom)
                    if (in != "-" && sameFile(*path, in)) {
                        j.refused = "the output " + *path + " is the file " + in + " itself; nothing was written";
                        break;
                    }
    if (folder)
        if (std::string fault = makeFolder(o.output); !fault.empty()) return usage(fault);
    if (revealFolder)
        if (std::string fault = makeFolder(o.reveal); !fault.empty()) return usage(fault);

    RunSettings run;
    ConversionSettings& s = run.conversion;
    s.kind = kind;
    s.strip = o.strip;
    s.seed = o.seed ? *o.seed : static_cast<uint32_t>(std::time(nullptr));
    s.invert = o.invert;
    s.crossEyed = o.crossEyed;
    s.fusionDots = o.fusionDots;
    s.scaleToFit = o.scaleToFit;
    s.depth = o.depth;
    s.depthFraction = o.depthFraction;
    run.reading = static_cast<Reading>(o.reading);
    s.relative = o.relative;
    s.quantumShift = o.quantumShift;
    s.levels = o.levels;
    s.sizeWidth = o.sizeWidth;
    s.sizeHeight = o.sizeHeight;
    run.patternPath = o.pattern;
    s.dpi = o.dpi;
    s.eyeSeparation = o.eyeSeparation;
    s.guides = o.guides;
    s.guideSize = o.guideSize;
    s.patternScale = o.patternScale;
    s.tileable = o.tileable;
    run.texturePath = o.texture;
    if (o.texture == "-" && (standardInputs || o.pattern == "-"))
        return usage("standard input cannot be read for the texture and for something else");
    if (o.patternScale > 0 && o.pattern.empty()) return usage("--pattern-scale needs --pattern");
    if (o.texture.size() && o.pattern.size()) return usage("--texture and --pattern cannot both give the dots");
    if (kind->format != 0 && offScreenOnly(s))
        return usage("--dpi, --eye-separation, --guides, --guide-size, --pattern-scale, --texture and --tileable are for PNG and GIF output");
    // One picture is made by several threads; a batch by several processes.
    s.threads = jobs.size() == 1 || animation ? pictureThreads() : 1;
    if (animation) {
        for (const std::string& in : readFrom)
            if (in != "-" && o.output != "-" && sameFile(o.output, in)) {
                std::fprintf(stderr, "tessarix: the output %s is the file %s itself; nothing was written\n", o.output.c_str(), in.c_str());
                return 1;
            }
        return runAnimation(o.inputs, o.output, run, o.fps, argv[0]);
    }
    if (o.pattern == "-" && standardInputs) return usage("standard input cannot be both a picture and the pattern");

    // One file needs no workers, nor the count of cores, which is read from a file.
    const long cores = o.jobs || jobs.size() == 1 ? 1 : sysconf(_SC_NPROCESSORS_ONLN);
    int workers = o.jobs ? o.jobs : static_cast<int>(cores > 0 ? cores : 1);
    // No more at once than the memory holds: large pictures would otherwise push the
    // machine into swap or the out-of-memory killer.
    if (workers > 1 && jobs.size() > 1) {
        std::vector<uint64_t> needs;
        for (const Job& j : jobs) needs.push_back(j.input == "-" ? 0 : memoryNeed(j.input));
        workers = workersThatFit(workers, availableMemory(), needs);
    }
    const bool progress = !o.quiet && jobs.size() > 1 && isatty(STDERR_FILENO);
    return runBatch(jobs, run, workers, progress, argv[0]);
}
