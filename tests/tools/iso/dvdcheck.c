/* Reads a DVD-Video disc image (or folder) through libdvdread and prints what a
 * player would find, so that a test can compare an image with its folder.
 *
 *   orv_dvdcheck titles PATH       titles, chapters, cells and title sets
 *   orv_dvdcheck files ISO FOLDER  every file of FOLDER/VIDEO_TS found through the
 *                                  image's UDF file system: same size, same bytes,
 *                                  one run of sectors, DVD-Video order; AUDIO_TS
 *   orv_dvdcheck label ISO         the UDF and ISO volume identifiers
 * Exit code 0 when everything matches, 1 with a reason on stderr otherwise. */
#include <dirent.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

#include <dvdread/dvd_reader.h>
#include <dvdread/dvd_udf.h>
#include <dvdread/ifo_read.h>

#define SECTOR 2048

/* libdvdread's own messages (its IFO checks among them) go to stderr, marked,
 * so that stdout holds only what this tool reports. */
static void logger(void *priv, dvd_logger_level_t level, const char *fmt, va_list args) {
  (void)priv;
  (void)level;
  fputs("libdvdread: ", stderr);
  vfprintf(stderr, fmt, args);
  fputs("\n", stderr);
}
static const dvd_logger_cb kLogger = {logger};

static dvd_reader_t *open_dvd(const char *path) { return DVDOpen2(NULL, &kLogger, path); }

static int fail(const char *what, const char *detail) {
  fprintf(stderr, "dvdcheck: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
  return 1;
}

static int titles(const char *path) {
  dvd_reader_t *dvd = open_dvd(path);
  if (!dvd) return fail("DVDOpen failed", path);
  ifo_handle_t *vmg = ifoOpen(dvd, 0);
  if (!vmg || !vmg->tt_srpt) return fail("cannot read VIDEO_TS.IFO", path);
  printf("title-sets %d\n", vmg->vmgi_mat->vmg_nr_of_title_sets);
  printf("titles %d\n", vmg->tt_srpt->nr_of_srpts);
  for (int t = 0; t < vmg->tt_srpt->nr_of_srpts; ++t) {
    title_info_t *ti = &vmg->tt_srpt->title[t];
    ifo_handle_t *vts = ifoOpen(dvd, ti->title_set_nr);
    if (!vts) return fail("cannot read a title set's IFO", path);
    int cells = 0, programs = 0;
    if (vts->vts_ptt_srpt && ti->vts_ttn >= 1 && ti->vts_ttn <= vts->vts_ptt_srpt->nr_of_srpts) {
      ptt_info_t *ptt = &vts->vts_ptt_srpt->title[ti->vts_ttn - 1].ptt[0];
      pgc_t *pgc = vts->vts_pgcit->pgci_srp[ptt->pgcn - 1].pgc;
      cells = pgc->nr_of_cells;
      programs = pgc->nr_of_programs;
    }
    printf("title %d vts %d ttn %d chapters %d angles %d programs %d cells %d\n", t + 1, ti->title_set_nr,
           ti->vts_ttn, ti->nr_of_ptts, ti->nr_of_angles, programs, cells);
    ifoClose(vts);
  }
  ifoClose(vmg);
  DVDClose(dvd);
  return 0;
}

/* DVD-Video order of the files within VIDEO_TS: manager, then title sets;
 * IFO, VOBs, BUP. */
static int rank(const char *n) {
  int ts = 0, vob = 0, kind = 0;
  if (strncasecmp(n, "VTS_", 4) == 0) {
    ts = atoi(n + 4);
    vob = n[7] - '0';
  }
  const char *ext = strrchr(n, '.');
  if (ext && strcasecmp(ext, ".IFO") == 0) kind = 0;
  else if (ext && strcasecmp(ext, ".VOB") == 0) kind = 1;
  else kind = 2;
  return ts * 100 + kind * 10 + vob;
}

static int by_rank(const void *a, const void *b) {
  return rank(*(char *const *)a) - rank(*(char *const *)b);
}

static int same_bytes(FILE *iso, unsigned long lba, const char *file, unsigned long size) {
  FILE *f = fopen(file, "rb");
  if (!f) return 0;
  static unsigned char a[1 << 16], b[1 << 16];
  if (fseeko(iso, (off_t)lba * SECTOR, SEEK_SET) != 0) return 0;
  unsigned long left = size;
  int same = 1;
  while (left > 0 && same) {
    size_t n = left < sizeof a ? left : sizeof a;
    if (fread(a, 1, n, iso) != n || fread(b, 1, n, f) != n || memcmp(a, b, n) != 0) same = 0;
    left -= n;
  }
  fclose(f);
  return same;
}

static int files(const char *isoPath, const char *folder) {
  char dir[4096];
  snprintf(dir, sizeof dir, "%s/VIDEO_TS", folder);
  DIR *d = opendir(dir);
  if (!d) return fail("no VIDEO_TS in", folder);
  char *names[256];
  int n = 0;
  struct dirent *e;
  while ((e = readdir(d)) && n < 256) {
    if (e->d_name[0] == '.') continue;
    names[n++] = strdup(e->d_name);
  }
  closedir(d);
  qsort(names, n, sizeof names[0], by_rank);

  dvd_reader_t *dvd = open_dvd(isoPath);
  if (!dvd) return fail("DVDOpen failed", isoPath);
  FILE *iso = fopen(isoPath, "rb");
  if (!iso) return fail("cannot open", isoPath);
  unsigned long next = 0;
  int bad = 0;
  for (int i = 0; i < n; ++i) {
    char udfName[300], upper[256], file[4400];
    size_t k = 0;
    for (; names[i][k] && k < sizeof upper - 1; ++k)
      upper[k] = (names[i][k] >= 'a' && names[i][k] <= 'z') ? names[i][k] - 32 : names[i][k];
    upper[k] = 0;
    snprintf(udfName, sizeof udfName, "/VIDEO_TS/%s", upper);
    snprintf(file, sizeof file, "%s/%s", dir, names[i]);
    struct stat st;
    stat(file, &st);
    uint32_t size = 0;
    uint32_t lba = UDFFindFile(dvd, udfName, &size);
    printf("%s lba %u size %u\n", upper, lba, size);
    if (lba == 0) { bad |= fail("not found through UDF", udfName); continue; }
    if (size != (uint32_t)st.st_size) bad |= fail("size differs", udfName);
    if (next && lba != next) bad |= fail("not right after the file before it", udfName);
    next = lba + (size + SECTOR - 1) / SECTOR;
    if (!same_bytes(iso, lba, file, size)) bad |= fail("bytes differ", udfName);
  }
  uint32_t size = 0;
  if (UDFFindFile(dvd, "/AUDIO_TS", &size) == 0) bad |= fail("no AUDIO_TS", isoPath);
  else printf("AUDIO_TS present\n");
  fclose(iso);
  DVDClose(dvd);
  return bad;
}

static int label(const char *isoPath) {
  dvd_reader_t *dvd = open_dvd(isoPath);
  if (!dvd) return fail("DVDOpen failed", isoPath);
  char udf[33] = "", iso[33] = "";
  if (UDFGetVolumeIdentifier(dvd, udf, sizeof udf) <= 0) return fail("no UDF volume identifier", isoPath);
  DVDISOVolumeInfo(dvd, iso, sizeof iso, NULL, 0);
  printf("udf-label %s\niso-label %s\n", udf, iso);
  DVDClose(dvd);
  return 0;
}

int main(int argc, char **argv) {
  if (argc == 3 && strcmp(argv[1], "titles") == 0) return titles(argv[2]);
  if (argc == 4 && strcmp(argv[1], "files") == 0) return files(argv[2], argv[3]);
  if (argc == 3 && strcmp(argv[1], "label") == 0) return label(argv[2]);
  fprintf(stderr, "usage: orv_dvdcheck titles PATH | files ISO FOLDER | label ISO\n");
  return 2;
}
