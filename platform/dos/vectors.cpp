// Version, break flag, the interrupt vector table and the way a DOS call travels.
#include <array>
#include <cerrno>

#include "platform/dos/dos_call.h"
#include "platform/settings.h"

namespace dos {
namespace {

constexpr int vector_count = 256;
constexpr int vec_print_screen = 0x05, vec_bios_break = 0x1B, vec_dos = 0x21, vec_ctrl_c = 0x23,
              vec_critical = 0x24;

// Answers of a critical-error handler (AL) and the flags DOS gives it (AH).
constexpr uint8_t answer_ignore = 0, answer_fail = 3;
constexpr uint8_t allow_fail_retry_ignore = 0x38, during_write = 0x01;

void return_from_interrupt(Call&) {}

// DOS never prompts: without a program hook a failing device fails the call.
void fail_critical_error(Call& call) { call.ax = static_cast<uint16_t>((call.ax & 0xFF00) | answer_fail); }

// Vectors not set here stay null, and get_vector() hands that null to the program.
constexpr std::array<Handler, vector_count> default_vectors() {
    std::array<Handler, vector_count> v{};
    v[vec_dos] = builtin_services;
    v[vec_critical] = fail_critical_error;
    v[vec_bios_break] = return_from_interrupt;
    v[vec_ctrl_c] = return_from_interrupt;
    v[vec_print_screen] = return_from_interrupt;
    return v;
}

std::array<Handler, vector_count> vectors = default_vectors();
int major_version = 5, minor_version = 0;
bool break_flag = false;

// Calls the program's handler with the drive in AL and the flags in AH: a write on C: (drive 2)
// gives AX = 0x3902. A negative drive is passed as 0. True only when the handler answers "ignore";
// a null vector counts as a failure.
bool raise_critical_error(int drive, bool writing) {
    Handler handler = vectors[vec_critical];
    if (!handler) return false;
    Call call;
    uint8_t flags = static_cast<uint8_t>(allow_fail_retry_ignore | (writing ? during_write : 0));
    call.ax = static_cast<uint16_t>(flags << 8 | (drive >= 0 ? drive : 0));
    handler(call);
    return (call.ax & 0xFF) == answer_ignore;
}

struct ErrnoCode {
    int host_errno;
    uint16_t code;
};
// host errno, DOS error code; anything else is "access denied"
constexpr ErrnoCode errno_codes[] = {
    {ENOENT, detail::err_file_not_found},   {ENOTDIR, detail::err_path_not_found},
    {ENAMETOOLONG, detail::err_path_not_found}, {ELOOP, detail::err_path_not_found},
    {EMFILE, detail::err_too_many_files},   {ENFILE, detail::err_too_many_files},
    {EBADF, detail::err_invalid_handle},    {EXDEV, detail::err_not_same_device},
    {EROFS, detail::err_write_protect},     {ENXIO, detail::err_not_ready},
    {ENODEV, detail::err_not_ready},        {ENOMEDIUM, detail::err_not_ready},
};
// Adding or removing a table row means changing this count too.
static_assert(std::size(errno_codes) == 12);

// These codes go through the critical-error handler before the call returns; the others are just
// reported in AX.
bool is_device_code(uint16_t code) {
    return code == detail::err_write_protect || code == detail::err_not_ready || code == detail::err_write_fault ||
           code == detail::err_read_fault;
}

}  // namespace

int version_major() { return major_version; }
int version_minor() { return minor_version; }
bool break_checking() { return break_flag; }
void set_break_checking(bool on) { break_flag = on; }

Handler get_vector(int number) { return number >= 0 && number < vector_count ? vectors[number] : nullptr; }

void set_vector(int number, Handler handler) {
    if (number >= 0 && number < vector_count) vectors[number] = handler;
}

// The call goes through the vector, so a handler set with set_vector() sees it first and must pass
// it on if the service is to run. A null vector falls back to the built-in services.
void dispatch(Call& call) {
    Handler handler = vectors[vec_dos];
    if (handler) handler(call);
    else builtin_services(call);
}

bool critical_error() { return raise_critical_error(-1, false); }

// Carry is the DOS sign of failure. It is cleared first, then set when the call has no service or
// the service returns false.
void builtin_services(Call& call) {
    call.carry = false;
    if (!call.service || !call.service(call)) call.carry = true;
}

namespace detail {

// The result is false in every case, so a service can end with "return fail(...)" and
// builtin_services() then sets carry. AX keeps the device code if the handler ignores the error,
// else it becomes err_fail_on_int24.
bool fail(Call& call, uint16_t code, int drive) {
    call.ax = code;
    if (is_device_code(code)) {
        bool writing = code == err_write_protect || code == err_write_fault;
        // Ignoring the error does not make the work happen: the call still fails.
        if (!raise_critical_error(drive, writing)) call.ax = err_fail_on_int24;
    }
    return false;
}

uint16_t dos_error_of(int host_errno, bool writing) {
    // Kept out of the table because its code depends on the direction of the transfer.
    if (host_errno == EIO) return writing ? err_write_fault : err_read_fault;
    for (const auto& e : errno_codes)
        if (e.host_errno == host_errno) return e.code;
    return err_access_denied;
}

// Drops every handler the program installed and takes the version from the settings. dos::init()
// runs this before it reads version_major() to decide on argv[0].
void reset_vectors() {
    vectors = default_vectors();
    const auto& s = settings::get();
    major_version = s.dos_major;
    minor_version = s.dos_minor;
    break_flag = false;
}

}  // namespace detail
}  // namespace dos
