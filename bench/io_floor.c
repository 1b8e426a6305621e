/* The I/O floor of a catalogue scan, the reference its figures are measured against: the least the
 * file system must be asked for the answer. Reads the hive files whole; for every Uninstall entry that
 * the scan keeps (not a system component, an install folder not seen before) lists the install folder
 * and reads each ".exe" in it whole. No parsing beyond finding those lines, no answer.
 *
 * Usage: bench_io_floor REGISTRY-FOLDER   (prints the number of executables read)
 */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

static char buffer[1 << 16];
static long executables;

/* Folders already listed, so that an entry that loses its name to an earlier one costs nothing: an
 * open-addressing set of 2^16 slots, more than any fixture has folders. */
#define SEEN_SLOTS (1u << 16)
static char* seen[SEEN_SLOTS];

static int first_time(char const* folder)
{
    unsigned hash = 2166136261u;
    for (char const* c = folder; *c; ++c)
        hash = (hash ^ (unsigned char)*c) * 16777619u;
    for (unsigned slot = hash % SEEN_SLOTS;; slot = (slot + 1) % SEEN_SLOTS) {
        if (!seen[slot]) {
            seen[slot] = strdup(folder);
            return 1;
        }
        if (strcmp(seen[slot], folder) == 0)
            return 0;
    }
}

static void read_whole(char const* path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    while (read(fd, buffer, sizeof buffer) > 0)
        ;
    close(fd);
    ++executables;
}

static void list_and_read(char const* folder)
{
    DIR* dir = opendir(folder);
    if (!dir)
        return;
    char path[4096];
    struct dirent* entry;
    while ((entry = readdir(dir))) {
        size_t length = strlen(entry->d_name);
        if (length > 4 && strcasecmp(entry->d_name + length - 4, ".exe") == 0) {
            snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
            read_whole(path);
        }
    }
    closedir(dir);
}

/* The text of a "name"="text" line, its \" and \\ escapes undone. */
static void unquote(char const* from, char* to, size_t size)
{
    size_t n = 0;
    for (; *from && *from != '"' && n + 1 < size; ++from) {
        if (*from == '\\' && from[1])
            ++from;
        to[n++] = *from;
    }
    to[n] = '\0';
}

static char* read_file(char const* path, size_t* size)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return NULL;
    size_t length = 0, capacity = 1 << 20;
    char* text = malloc(capacity + 1);
    ssize_t got;
    while ((got = read(fd, text + length, capacity - length)) > 0) {
        length += (size_t)got;
        if (length == capacity)
            text = realloc(text, (capacity *= 2) + 1);
    }
    close(fd);
    text[length] = '\0';
    *size = length;
    return text;
}

static void scan_hive(char const* path)
{
    size_t size = 0;
    char* text = read_file(path, &size);
    if (!text)
        return;
    char location[4096] = "";
    int system_component = 0;
    for (char* line = text; line && *line;) {
        char* end = strchr(line, '\n');
        if (end)
            *end = '\0';
        if (line[0] == '[' || line[0] == '\0') {
            if (location[0] && !system_component && first_time(location))
                list_and_read(location);
            location[0] = '\0';
            system_component = 0;
        } else if (strncmp(line, "\"InstallLocation\"=\"", 19) == 0) {
            unquote(line + 19, location, sizeof location);
        } else if (strncmp(line, "\"SystemComponent\"=dword:00000001", 32) == 0) {
            system_component = 1;
        }
        line = end ? end + 1 : NULL;
    }
    if (location[0] && !system_component && first_time(location))
        list_and_read(location);
    free(text);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: bench_io_floor REGISTRY-FOLDER\n");
        return 2;
    }
    char path[4096];
    snprintf(path, sizeof path, "%s/HKEY_LOCAL_MACHINE.reg", argv[1]);
    scan_hive(path);
    snprintf(path, sizeof path, "%s/HKEY_CURRENT_USER.reg", argv[1]);
    scan_hive(path);
    printf("%ld\n", executables);
    return 0;
}
