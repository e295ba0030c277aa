#include "cli/job.h"

#include <unistd.h>

#include <optional>

#include "cli/files.h"

namespace {

// The pattern is read once for all the jobs of a worker.
struct PatternCache {
    std::string path;
    std::string fault;
    std::optional<Picture> picture;
};
PatternCache pattern;

std::string loadPattern(const std::string& path) {
    if (pattern.path == path && (pattern.picture || !pattern.fault.empty())) return pattern.fault;
    pattern = PatternCache{path, "", std::nullopt};
    FileBytes bytes;
    Picture p;
    std::string fault = readWholeFile(path, bytes);
    if (fault.empty()) fault = readPicture(bytes, p);
    if (!fault.empty()) pattern.fault = "the pattern " + path + ": " + fault;
    else pattern.picture = std::move(p);
    return pattern.fault;
}

}  // namespace

bool needsWorkFolder(const RunSettings& run, const FileBytes* input) {
    return run.conversion.kind->format != 0 || !run.patternPath.empty() || !input || (!input->empty() && (*input)[0] == 0x0A);
}

std::string runJob(const Job& job, const RunSettings& run, int stdoutFd, FileBytes* input, std::string* warning) {
    if (!job.refused.empty()) return job.refused;
    ConversionSettings s = run.conversion;
    if (!run.patternPath.empty()) {
        if (std::string fault = loadPattern(run.patternPath); !fault.empty()) return fault;
        s.pattern = &*pattern.picture;
    }
    s.reveal = !job.reveal.empty();
    s.outputName = job.output;
    FileBytes bytes;
    if (input) std::swap(bytes, *input);
    else if (std::string fault = readWholeFile(job.input, bytes); !fault.empty()) return fault;
    Picture picture;
    if (std::string fault = readPicture(bytes, picture, run.reading); !fault.empty()) return fault;
    // The picture may keep the file's bytes (its samples lie in them); nothing else does.
    bytes = FileBytes{};
    // The output is made straight into its file, which appears only when all is done.
    OutputFile out(job.output, stdoutFd);
    if (std::string fault = out.open(); !fault.empty()) return fault;
    const Conversion c = convertPicture(picture, s, [&out](const uint8_t* data, std::size_t n) { out.write(data, n); });
    if (warning) *warning = c.warning;
    if (!c.fault.empty()) return c.fault;
    if (s.reveal)
        if (std::string fault = writeWholeFile(job.reveal, c.reveal, stdoutFd); !fault.empty()) return fault;
    if (std::string fault = out.commit(); !fault.empty()) {
        if (s.reveal && job.reveal != "-") ::unlink(job.reveal.c_str());
        return fault;
    }
    return "";
}
