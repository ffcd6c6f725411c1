#pragma once

#include <cstring>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace mirel::test {

// While it lives, a folder without read permission refuses to be read, even to root: root
// passes permission checks by two capabilities, which this thread gives up for the time
// and takes back at the end (they stay permitted, so taking them back always works).
class ReadPermissionsEnforced {
public:
    ReadPermissionsEnforced() {
        if (geteuid() != 0 || syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_saved, sizeof reduced);
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[capability / 32].effective &= ~(1u << (capability % 32));
        m_dropped = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~ReadPermissionsEnforced() {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    ReadPermissionsEnforced(const ReadPermissionsEnforced&) = delete;
    ReadPermissionsEnforced& operator=(const ReadPermissionsEnforced&) = delete;

    // False when the process runs as root and could not give the capabilities up.
    bool holds() const { return geteuid() != 0 || m_dropped; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

}  // namespace mirel::test
