// Makes an empty card database from a schema file. Never overwrites.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

// Runs the schema through SQLite into a temporary file beside the target and renames that file
// into place once the SQL has succeeded. It exits with 2 for wrong arguments, 1 for a failure and
// 0 for success, which includes finding the target already there.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdb SCHEMA.sql OUT.mdb\n");
        return 2;
    }
    struct stat st {};
    if (stat(argv[2], &st) == 0) {
        std::printf("mkdb: %s exists, left as it is\n", argv[2]);
        return 0;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "mkdb: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream sql;
    sql << in.rdbuf();

    // Build under a temporary name and rename, so a failed run leaves no half file.
    const std::string tmp = std::string(argv[2]) + ".tmp";
    // A leftover from a killed run would be opened as it stands, and the schema would then run
    // against its old tables.
    std::remove(tmp.c_str());
    sqlite3* db = nullptr;
    char* err = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // A failed open leaves err null, so the text comes from the handle.
        std::fprintf(stderr, "mkdb: %s\n", err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        sqlite3_close(db);
        std::remove(tmp.c_str());
        return 1;
    }
    sqlite3_close(db);
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::perror("mkdb");
        return 1;
    }
    std::printf("mkdb: made %s\n", argv[2]);
    return 0;
}
