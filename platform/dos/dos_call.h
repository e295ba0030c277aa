// Private to platform/dos: running a piece of DOS work as a call through vector 21h,
// and the DOS error codes the services answer with.
#pragma once

#include "platform/dos/dos.h"

namespace dos::detail {

// DOS error codes (AX after a failed call).
constexpr uint16_t err_file_not_found = 2, err_path_not_found = 3, err_too_many_files = 4,
                   err_access_denied = 5, err_invalid_handle = 6, err_invalid_drive = 15,
                   err_not_same_device = 17, err_no_more_files = 18, err_write_protect = 19,
                   err_not_ready = 21, err_write_fault = 29, err_read_fault = 30, err_fail_on_int24 = 83;

// Runs `work` (a callable bool(Call&)) as the service of a DOS call through vector 21h,
// so that a program's hook sees it. True when the call came back without carry.
template <typename Work>
bool run_call(Work& work) {
    Call call;
    call.context = &work;
    call.service = [](Call& c) { return (*static_cast<Work*>(c.context))(c); };
    dispatch(call);
    return !call.carry;
}

// Fails the call in progress with `code`. Device codes (not ready, write protect,
// read and write faults) first go through the critical-error vector; when its
// handler fails the call DOS answers 83.
bool fail(Call& call, uint16_t code, int drive);

// The DOS code for a failed host call (errno), err_not_ready and the faults for
// device trouble.
uint16_t dos_error_of(int host_errno, bool writing);

// Resets the vectors, version and break flag (from dos::init).
void reset_vectors();

}  // namespace dos::detail
