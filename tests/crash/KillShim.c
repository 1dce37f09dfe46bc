// Preloaded into the headless host by the crash test. It journals every change the game makes
// to a live file (a rename onto it, a removal) with a hash of what the file then holds, and
// it can kill the process with SIGKILL at the N-th call of one kind: a rename, an open for
// writing, or a write to a regular file.
//
// Environment: TESSARION_JOURNAL  file the lines are appended to ("pending"/"done" PATH HASH;
//                                 HASH "-" for a file that is gone)
//              TESSARION_ROOT     only paths below it are journaled
//              TESSARION_KILL     "rename", "open" or "write": the kind of call to kill at
//              TESSARION_KILL_AT  the 1-based number of that call
//              TESSARION_COUNTS   file the number of calls of each kind is written to at exit
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

enum Kind { kRename, kOpen, kWrite, kKinds };
static const char* const kKindNames[kKinds] = {"rename", "open", "write"};

static long counts[kKinds];
static int killKind = -1;
static long killAt = 0;
static const char* journalPath;
static const char* rootPath;
static size_t rootLength;

static int rawOpen(const char* path, int flags, mode_t mode) {
    return (int)syscall(SYS_openat, AT_FDCWD, path, flags | O_CLOEXEC, mode);
}

static void rawWriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const long n = syscall(SYS_write, fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= (size_t)n;
    }
}

// Calls come from the rendering thread and the download worker alike.
static void countCall(enum Kind kind) {
    const long n = __atomic_add_fetch(&counts[kind], 1, __ATOMIC_SEQ_CST);
    if ((int)kind == killKind && n == killAt) syscall(SYS_kill, getpid(), SIGKILL);
}

// FNV-1a of the file's bytes; 0 when it cannot be read.
static uint64_t hashFile(const char* path) {
    const int fd = rawOpen(path, O_RDONLY | O_NONBLOCK, 0);
    if (fd < 0) return 0;
    uint64_t hash = 1469598103934665603ull;
    char block[65536];
    long n;
    while ((n = syscall(SYS_read, fd, block, sizeof block)) > 0) {
        for (long i = 0; i < n; ++i) hash = (hash ^ (unsigned char)block[i]) * 1099511628211ull;
    }
    syscall(SYS_close, fd);
    return hash;
}

static int isLive(const char* path) {
    return journalPath && rootPath && strncmp(path, rootPath, rootLength) == 0;
}

static void journal(const char* state, const char* path, const char* hashText) {
    char line[PATH_MAX + 64];
    const int length = snprintf(line, sizeof line, "%s %s %s\n", state, hashText, path);
    if (length <= 0 || (size_t)length >= sizeof line) return;
    const int fd = rawOpen(journalPath, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) return;
    rawWriteAll(fd, line, (size_t)length);
    syscall(SYS_close, fd);
}

// Journals `state` for the file at `as` holding what `from` holds now, or for every regular
// file below a folder `from` under the same name below `as`.
static void journalTree(const char* state, const char* from, const char* as) {
    struct stat st;
    if (syscall(SYS_newfstatat, AT_FDCWD, from, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISREG(st.st_mode)) {
        char hash[32];
        snprintf(hash, sizeof hash, "%016llx", (unsigned long long)hashFile(from));
        journal(state, as, hash);
        return;
    }
    if (!S_ISDIR(st.st_mode)) return;
    DIR* dir = opendir(from);
    if (!dir) return;
    struct dirent* entry;
    while ((entry = readdir(dir)) != NULL) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        char below[PATH_MAX], belowAs[PATH_MAX];
        snprintf(below, sizeof below, "%s/%s", from, entry->d_name);
        snprintf(belowAs, sizeof belowAs, "%s/%s", as, entry->d_name);
        journalTree(state, below, belowAs);
    }
    closedir(dir);
}

static void absolute(const char* path, char* out) {
    if (path[0] == '/') {
        snprintf(out, PATH_MAX, "%s", path);
        return;
    }
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
    snprintf(out, PATH_MAX, "%s/%s", cwd, path);
}

static void* real(const char* name) { return dlsym(RTLD_NEXT, name); }

int rename(const char* from, const char* to) {
    static int (*next)(const char*, const char*);
    if (!next) next = real("rename");
    countCall(kRename);
    char as[PATH_MAX], source[PATH_MAX];
    absolute(to, as);
    absolute(from, source);
    const int live = isLive(as);
    if (live) journalTree("pending", source, as);
    const int result = next(from, to);
    if (live && result == 0) journalTree("done", as, as);
    return result;
}

static int removeJournaled(const char* path, int (*call)(const char*)) {
    char as[PATH_MAX];
    absolute(path, as);
    struct stat st;
    const int file = syscall(SYS_newfstatat, AT_FDCWD, path, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                     S_ISREG(st.st_mode);
    const int live = file && isLive(as);
    if (live) journal("pending", as, "-");
    const int result = call(path);
    if (live && result == 0) journal("done", as, "-");
    return result;
}

int unlink(const char* path) {
    static int (*next)(const char*);
    if (!next) next = real("unlink");
    return removeJournaled(path, next);
}

int remove(const char* path) {
    static int (*next)(const char*);
    if (!next) next = real("remove");
    return removeJournaled(path, next);
}

static int writesFile(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0; }

// The mode argument is there only when the flags create a file.
#define MODE_OF(flags, mode)                                               \
    do {                                                                   \
        va_list args;                                                      \
        va_start(args, flags);                                             \
        mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0; \
        va_end(args);                                                      \
    } while (0)

static int openCounted(int (*next)(const char*, int, ...), const char* path, int flags,
                       mode_t mode) {
    if (writesFile(flags)) countCall(kOpen);
    return next(path, flags, mode);
}

int open(const char* path, int flags, ...) {
    static int (*next)(const char*, int, ...);
    if (!next) next = real("open");
    mode_t mode;
    MODE_OF(flags, mode);
    return openCounted(next, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    static int (*next)(const char*, int, ...);
    if (!next) next = real("open64");
    mode_t mode;
    MODE_OF(flags, mode);
    return openCounted(next, path, flags, mode);
}

int mkstemp(char* pattern) {
    static int (*next)(char*);
    if (!next) next = real("mkstemp");
    countCall(kOpen);
    return next(pattern);
}

FILE* fopen(const char* path, const char* mode) {
    static FILE* (*next)(const char*, const char*);
    if (!next) next = real("fopen");
    if (strpbrk(mode, "wa+")) countCall(kOpen);
    return next(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    static FILE* (*next)(const char*, const char*);
    if (!next) next = real("fopen64");
    if (strpbrk(mode, "wa+")) countCall(kOpen);
    return next(path, mode);
}

static int isRegular(int fd) {
    struct stat st;
    return syscall(SYS_fstat, fd, &st) == 0 && S_ISREG(st.st_mode);
}

ssize_t write(int fd, const void* data, size_t size) {
    static ssize_t (*next)(int, const void*, size_t);
    if (!next) next = real("write");
    if (isRegular(fd)) countCall(kWrite);
    return next(fd, data, size);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* file) {
    static size_t (*next)(const void*, size_t, size_t, FILE*);
    if (!next) next = real("fwrite");
    if (isRegular(fileno(file))) countCall(kWrite);
    return next(data, size, count, file);
}

static void writeCounts(void) {
    const char* path = getenv("TESSARION_COUNTS");
    if (!path) return;
    const int fd = rawOpen(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    char text[128];
    const int length = snprintf(text, sizeof text, "%ld %ld %ld\n", counts[kRename], counts[kOpen],
                                counts[kWrite]);
    if (length > 0) rawWriteAll(fd, text, (size_t)length);
    syscall(SYS_close, fd);
}

__attribute__((constructor)) static void start(void) {
    journalPath = getenv("TESSARION_JOURNAL");
    rootPath = getenv("TESSARION_ROOT");
    rootLength = rootPath ? strlen(rootPath) : 0;
    const char* kind = getenv("TESSARION_KILL");
    const char* at = getenv("TESSARION_KILL_AT");
    for (int k = 0; kind && at && k < kKinds; ++k) {
        if (strcmp(kind, kKindNames[k]) == 0) {
            killKind = k;
            killAt = atol(at);
        }
    }
    atexit(writeCounts);
}
