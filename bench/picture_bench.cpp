// Loading a large score picture at start: libjpeg's DCT scaling to the screen against a full-size
// decode of the same file, in the same run, and whether the two look the same on the screen.
// Each trial loads the file both ways, one after the other; the figure is the median of the trials
// (at least five), since a single one swings with what else the machine is doing.
//   bench_pictures [--runs N (trials, at least 5)] [--save PATH] [--picture JPEG (in place of the made one)]
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "bench_args.h"
#include "picture_loader.h"
#include "results_row.h"
#include "wait.h"

namespace {

using bench::Format;
using bench::Ratio;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A photo-like 6000x4000 picture: broad gradients, rings and a grain of +-8 levels, so that the
// file carries detail at every frequency as a camera picture does (about 5.8 MB at quality 90).
// Scaled decoding saves the inverse DCT, colour conversion and memory, not the entropy decoding
// of every coefficient, so the grainier the file, the smaller its gain.
std::string MakeLargeJpeg() {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(kWidth * 3);
  std::uint32_t grain = 12345;
  while (cinfo.next_scanline < cinfo.image_height) {
    const double y = cinfo.next_scanline;
    for (int x = 0; x < kWidth; ++x) {
      grain = grain * 1664525u + 1013904223u;
      const double noise = static_cast<double>(grain >> 24) / 16.0 - 8.0;
      const double ring = std::sin(std::hypot(x - 3000.0, y - 2000.0) / 40.0);
      const double r = 128 + 100 * std::sin(x / 300.0) + noise;
      const double g = 128 + 90 * std::sin(y / 200.0 + x / 500.0) + noise;
      const double b = 128 + 100 * ring + noise;
      row[x * 3] = static_cast<unsigned char>(std::clamp(r, 0.0, 255.0));
      row[x * 3 + 1] = static_cast<unsigned char>(std::clamp(g, 0.0, 255.0));
      row[x * 3 + 2] = static_cast<unsigned char>(std::clamp(b, 0.0, 255.0));
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string out(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return out;
}

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// CPU time rather than wall time: the machines are shared, and a decode waits for nothing.
double MillisecondsToLoad(const QString& path, QSize min_size, QImage* image) {
  const double start = ThreadCpuMilliseconds();
  *image = pictures::LoadJpeg(path, min_size);
  return ThreadCpuMilliseconds() - start;
}

// Peak signal-to-noise ratio between two pictures of one size, over the RGB channels.
double Psnr(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const double dr = qRed(pa[x]) - qRed(pb[x]);
      const double dg = qGreen(pa[x]) - qGreen(pb[x]);
      const double db = qBlue(pa[x]) - qBlue(pb[x]);
      sum += dr * dr + dg * dg + db * db;
    }
  }
  const double mse = sum / (3.0 * a.width() * a.height());
  return mse <= 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

int main(int argc, char** argv) {
  bench::IgnoreClosedOutput();
  auto args = bench::ParseArgs(argc, argv);
  constexpr int kMinTrials = 5;
  const int runs = std::max(kMinTrials, args.count("runs") ? std::stoi(args["runs"]) : 7);
  testsupport::TempDir dir;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir.path()));
  QGuiApplication app(argc, argv);

  const std::string file = dir / "分值.jpg";
  const std::string jpeg = args.count("picture") ? testsupport::ReadFile(args["picture"]) : MakeLargeJpeg();
  std::fprintf(stderr, "bench_pictures: %dx%d JPEG of %zu bytes\n", kWidth, kHeight, jpeg.size());
  testsupport::WriteFile(file, jpeg);
  if (args.count("save")) testsupport::WriteFile(args["save"], jpeg);  // for profiling the decoder alone
  const QString path = QString::fromStdString(file);
  const QSize screen(1920, 1080);

  std::vector<double> scaled_ms, full_ms, ratios;
  QImage scaled, full;
  for (int run = 0; run < runs; ++run) {
    scaled_ms.push_back(MillisecondsToLoad(path, screen, &scaled));
    full_ms.push_back(MillisecondsToLoad(path, QSize(), &full));
    ratios.push_back(scaled_ms.back() / full_ms.back());
  }
  const double ours = bench::Median(scaled_ms);
  const double ref = bench::Median(full_ms);
  const double ratio = bench::Median(ratios);
  std::fprintf(stderr, "bench_pictures: ratio per trial:");
  for (const double r : ratios) std::fprintf(stderr, " %.2f", r);
  std::fprintf(stderr, "\n");
  bench::EmitRow({"Load 6000x4000 picture for 1920x1080, CPU, median of " + std::to_string(runs) +
                      " trials (decoded " + std::to_string(scaled.width()) + "x" +
                      std::to_string(scaled.height()) + ")",
                  Format(ours, 1, "ms"), Format(ref, 1, "ms") + " (full decode)", Ratio(ratio, 1.0),
                  "<= 0.5x full decode", ratio <= 0.5});

  // What the screen shows: either picture stretched to the screen.
  const QImage shown_scaled = scaled.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
  const QImage shown_full = full.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
  const double psnr = Psnr(shown_scaled, shown_full);
  bench::EmitRow({"Same look at 1920x1080: scaled vs full decode (PSNR)", Format(psnr, 1, "dB"), "-", "-",
                  ">= 35 dB", psnr >= 35});
  return 0;
}
