/*
 * Takes one job from input bytes to finished output. runJob() loads the shared pictures, decodes
 * the input and streams the converted bytes into an OutputFile, whose commit() comes last, so an
 * earlier fault leaves the output path as it was. The pattern and texture caches last as long as
 * the process, and the settings point into them, so loading another path into a cache ends the
 * pointers taken from it before.
 */
#include "cli/job.h"

#include <unistd.h>

#include <optional>

#include "cli/files.h"

namespace {

// The pattern and the texture are read once for all the jobs of a worker.
struct PictureCache {
    std::string path;
    std::string fault;
    std::optional<Picture> picture;
};
PictureCache pattern, texture;

std::string loadPicture(PictureCache& cache, const std::string& path, const char* what) {
    // A failed load is remembered too: later jobs get the same fault without reading the file
    // again. The second test also keeps a cache that was never filled from passing as loaded.
    if (cache.path == path && (cache.picture || !cache.fault.empty())) return cache.fault;
    cache = PictureCache{path, "", std::nullopt};
    FileBytes bytes;
    Picture p;
    std::string fault = readWholeFile(path, bytes);
    if (fault.empty()) fault = readPicture(bytes, p);
    if (!fault.empty()) cache.fault = std::string(what) + " " + path + ": " + fault;
    else cache.picture = std::move(p);
    return cache.fault;
}

}  // namespace

bool needsWorkFolder(const RunSettings& run, const FileBytes* input) {
    return run.conversion.kind->format != 0 || !run.patternPath.empty() || !run.texturePath.empty() || !input || (!input->empty() && (*input)[0] == 0x0A);
}

std::string loadSharedPictures(const RunSettings& run, ConversionSettings& s) {
    if (!run.patternPath.empty()) {
        if (std::string fault = loadPicture(pattern, run.patternPath, "the pattern"); !fault.empty()) return fault;
        s.pattern = &*pattern.picture;
    }
    if (!run.texturePath.empty()) {
        if (std::string fault = loadPicture(texture, run.texturePath, "the texture"); !fault.empty()) return fault;
        s.texture = &*texture.picture;
    }
    return "";
}

std::string runJob(const Job& job, const RunSettings& run, int stdoutFd, FileBytes* input, std::string* warning) {
    if (!job.refused.empty()) return job.refused;
    // A copy for this job, because the picture pointers, the reveal flag and the output name are
    // set in it.
    ConversionSettings s = run.conversion;
    if (std::string fault = loadSharedPictures(run, s); !fault.empty()) return fault;
    s.reveal = !job.reveal.empty();
    s.outputName = job.output;
    FileBytes bytes;
    // The swap leaves the caller's FileBytes empty, so it does not keep the bytes alive after they
    // are let go below.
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
    // Handed over before the fault is checked, so the caller gets the warning of a failed
    // conversion as well.
    if (warning) *warning = c.warning;
    if (!c.fault.empty()) return c.fault;
    // The reveal goes first: if it cannot be written, the output is dropped without a commit.
    if (s.reveal)
        if (std::string fault = writeWholeFile(job.reveal, c.reveal, stdoutFd); !fault.empty()) return fault;
    if (std::string fault = out.commit(); !fault.empty()) {
        if (s.reveal && job.reveal != "-") ::unlink(job.reveal.c_str());
        return fault;
    }
    return "";
}
