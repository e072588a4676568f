#pragma once

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace bw::test {

/// A disk that fills up on demand: while full, every write SQLite makes to a file under `folder`
/// fails as it would on a full disk (SQLITE_FULL); everything else passes through to
/// the default VFS. Installed as SQLite's default VFS for its lifetime, so the store's own writer
/// thread meets the failure exactly where a real disk would put it. Create it before any store it
/// should reach and let it outlive them.
class FailingDisk {
public:
    explicit FailingDisk(std::filesystem::path folder) : folder_(folder.string()) {
        base_ = sqlite3_vfs_find(nullptr);
        if (base_ == nullptr) throw std::runtime_error("SQLite has no default VFS");
        vfs_ = *base_;
        vfs_.pNext = nullptr;
        vfs_.zName = "busway-failing-disk";
        vfs_.pAppData = this;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.xOpen = &FailingDisk::open;
        methods_.iVersion = 3;
        methods_.xClose = &close;
        methods_.xRead = &read;
        methods_.xWrite = &write_or_refuse;
        methods_.xTruncate = &truncate;
        methods_.xSync = &sync;
        methods_.xFileSize = &file_size;
        methods_.xLock = &lock;
        methods_.xUnlock = &unlock;
        methods_.xCheckReservedLock = &check_reserved_lock;
        methods_.xFileControl = &file_control;
        methods_.xSectorSize = &sector_size;
        methods_.xDeviceCharacteristics = &device_characteristics;
        methods_.xShmMap = &shm_map;
        methods_.xShmLock = &shm_lock;
        methods_.xShmBarrier = &shm_barrier;
        methods_.xShmUnmap = &shm_unmap;
        methods_.xFetch = &fetch;
        methods_.xUnfetch = &unfetch;
        if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::runtime_error("cannot register the VFS");
    }
    ~FailingDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    /// Fills the disk (writes fail from the next one on) or frees it.
    void set_full(bool full) { full_.store(full); }
    /// Writes refused so far.
    int refused() const { return refused_.load(); }

private:
    // SQLite hands out one block of szOsFile bytes: this header, then the real file of the base VFS.
    struct File {
        sqlite3_file base;
        FailingDisk* disk;
        bool watched;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File& as_file(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* real(sqlite3_file* file) { return as_file(file).real(); }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
        auto* disk = static_cast<FailingDisk*>(vfs->pAppData);
        File& wrapper = as_file(file);
        wrapper.disk = disk;
        wrapper.watched = name != nullptr && std::string(name).starts_with(disk->folder_);
        const int code = disk->base_->xOpen(disk->base_, name, wrapper.real(), flags, out_flags);
        // SQLite closes whatever has methods, failed opens included.
        wrapper.base.pMethods = wrapper.real()->pMethods != nullptr ? &disk->methods_ : nullptr;
        return code;
    }

    static int write_or_refuse(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        File& wrapper = as_file(file);
        if (wrapper.watched && wrapper.disk->full_.load()) {
            wrapper.disk->refused_.fetch_add(1);
            return SQLITE_FULL;
        }
        return real(file)->pMethods->xWrite(real(file), data, amount, offset);
    }

    static int close(sqlite3_file* file) { return real(file)->pMethods->xClose(real(file)); }
    static int read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
        return real(file)->pMethods->xRead(real(file), data, amount, offset);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size) {
        return real(file)->pMethods->xTruncate(real(file), size);
    }
    static int sync(sqlite3_file* file, int flags) { return real(file)->pMethods->xSync(real(file), flags); }
    static int file_size(sqlite3_file* file, sqlite3_int64* size) {
        return real(file)->pMethods->xFileSize(real(file), size);
    }
    static int lock(sqlite3_file* file, int level) { return real(file)->pMethods->xLock(real(file), level); }
    static int unlock(sqlite3_file* file, int level) { return real(file)->pMethods->xUnlock(real(file), level); }
    static int check_reserved_lock(sqlite3_file* file, int* reserved) {
        return real(file)->pMethods->xCheckReservedLock(real(file), reserved);
    }
    static int file_control(sqlite3_file* file, int op, void* arg) {
        return real(file)->pMethods->xFileControl(real(file), op, arg);
    }
    static int sector_size(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }
    static int device_characteristics(sqlite3_file* file) {
        return real(file)->pMethods->xDeviceCharacteristics(real(file));
    }
    static int shm_map(sqlite3_file* file, int page, int size, int extend, void volatile** memory) {
        return real(file)->pMethods->xShmMap(real(file), page, size, extend, memory);
    }
    static int shm_lock(sqlite3_file* file, int offset, int n, int flags) {
        return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
    }
    static void shm_barrier(sqlite3_file* file) { real(file)->pMethods->xShmBarrier(real(file)); }
    static int shm_unmap(sqlite3_file* file, int delete_flag) {
        return real(file)->pMethods->xShmUnmap(real(file), delete_flag);
    }
    static int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** memory) {
        return real(file)->pMethods->xFetch(real(file), offset, amount, memory);
    }
    static int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* memory) {
        return real(file)->pMethods->xUnfetch(real(file), offset, memory);
    }

    std::string folder_;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    std::atomic<bool> full_ = false;
    std::atomic<int> refused_ = 0;
};

}  // namespace bw::test
