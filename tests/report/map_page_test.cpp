// The page's maps in a real headless browser: every map shows the whole grid
// beside the disk |c| <= 2, at one screen pixel a point or more; its extreme
// points are ringed where they lie; and the pointer over a map names the point
// under it with every figure the point table holds for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "report_test_support.h"

namespace {

using namespace report_test;

// Moves the pointer (a synthetic mousemove where the browser finds the element
// under it) over a few places of the loaded page and writes what the hover box
// then says into <pre id="probe">, one line a place: the place's name, the
// point the place means (a mark's data-i, data-j), then the box's rows as
// "label=value" joined by "|". A place is a map's first ringed point, or the
// centre of point (i, j) found by the map's own axes: the tick "-1" of Re c and
// "0" of Im c and the pitch, not by the picture's placement.
const char* const probe_script = R"js(<script>
window.addEventListener('load', function () {
  var pitch = 0.016, out = [];
  function hover(x, y) {
    var box = document.getElementById('point-hover');
    box.hidden = true;
    var target = document.elementFromPoint(x, y);
    if (target) target.dispatchEvent(new MouseEvent('mousemove', {clientX: x, clientY: y, bubbles: true}));
    if (box.hidden) return 'hidden';
    return Array.prototype.map.call(box.querySelectorAll('tr'), function (tr) {
      return tr.cells[0].textContent + '=' + tr.cells[1].textContent;
    }).join('|');
  }
  function frame(map, n) { return document.querySelectorAll('div.plot[data-map="' + map + '"]')[n]; }
  function mark(name, map, n) {
    var plot = frame(map, n), g = plot.querySelector('g.extreme[data-rank="1"]');
    plot.scrollIntoView({block: 'center'});
    var r = g.querySelector('circle').getBoundingClientRect();
    out.push(name + ' ' + g.dataset.i + ',' + g.dataset.j + ' ' + hover(r.left + r.width / 2, r.top + r.height / 2));
  }
  function tick(plot, cls, label) {
    var ticks = plot.querySelectorAll('text.tick.' + cls);
    for (var k = 0; k < ticks.length; ++k) if (ticks[k].textContent === label) return ticks[k];
    return null;
  }
  function point(name, map, n, i, j) {
    var plot = frame(map, n);
    plot.scrollIntoView({block: 'center'});
    // The frame as the browser draws it: from the pixel nearest its place.
    var rect = plot.querySelector('svg.axes').getBoundingClientRect();
    var svg = {left: Math.round(rect.left), top: Math.round(rect.top)};
    var scale = Number(plot.dataset.scale);
    var x = svg.left + Number(tick(plot, 're', '-1').getAttribute('x')) + ((-2.25 + pitch * i) + 1) / pitch * scale;
    var y = svg.top + Number(tick(plot, 'im', '0').getAttribute('y')) + ((pitch * j - 2)) / pitch * scale;
    out.push(name + ' ' + i + ',' + j + ' ' + hover(x, y));
  }
  PLACES
  var pre = document.createElement('pre');
  pre.id = 'probe';
  pre.textContent = out.join('\n');
  document.body.appendChild(pre);
});
</script>)js";

struct probe_line {
  std::string name, point, box;
};

// The page with the probe's places, opened in the browser; its lines by name.
std::map<std::string, probe_line> probe(const fs::path& dir, const std::string& places) {
  std::string html = read_text(dir / "report/index.html"), script = probe_script;
  script.replace(script.find("PLACES"), 6, places);
  html.insert(html.rfind("</body>"), script);
  fs::path page = dir / "report/probe.html", dom = dir / "probe_dom.html";
  write_text(page, html);
  open_in_browser(dir, page, "--dump-dom", dom);
  std::string text = read_text(dom);
  std::size_t at = text.find("<pre id=\"probe\">");
  std::map<std::string, probe_line> lines;
  if (at == std::string::npos) return lines;
  at += 16;
  std::istringstream in(text.substr(at, text.find("</pre>", at) - at));
  std::string line;
  while (std::getline(in, line)) {
    std::size_t a = line.find(' '), b = line.find(' ', a + 1);
    lines[line.substr(0, a)] = {line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)};
  }
  return lines;
}

const csv_row* row_at(const std::vector<csv_row>& rows, const std::string& point) {
  for (const csv_row& r : rows) {
    if (r.at("i") + "," + r.at("j") == point) return &r;
  }
  return nullptr;
}

// The box names the point, its c and exact escape round, and every column of
// its row of points.csv that holds a value.
void expect_box_shows(const probe_line& line, const std::vector<csv_row>& rows) {
  const csv_row* r = row_at(rows, line.point);
  ASSERT_NE(r, nullptr) << line.name << ": " << line.point << " is not in points.csv";
  std::string i = r->at("i"), j = r->at("j"), x = r->at("x"), y = r->at("y");
  EXPECT_NE(line.box.find("point (i, j)=(" + i + ", " + j + ")|"), std::string::npos) << line.name << ": " << line.box;
  std::string im = y[0] == '-' ? " \u2212 " + y.substr(1) : " + " + y;
  EXPECT_NE(line.box.find("|c=" + x + im + "i|"), std::string::npos) << line.name << ": " << line.box;
  std::string escape = std::stoi(r->at("escape_round")) == lab::rounds_per_point ? "never" : r->at("escape_round");
  EXPECT_NE(line.box.find("|exact escape round=" + escape + "|"), std::string::npos) << line.name << ": " << line.box;
  for (const auto& [column, value] : *r) {
    if (value.empty()) continue;
    EXPECT_NE((line.box + "|").find("|" + column + "=" + value + "|"), std::string::npos)
        << line.name << ": column " << column << " (" << value << ") not shown: " << line.box;
  }
}

TEST(ReportMaps, RingTheExtremesAndNameThePointUnderThePointer) {
  fs::path dir = fresh_folder("maps");
  make_run(dir, 58, 68, 84, 98);  // round the closest call of a whole run, (62, 91)
  ASSERT_EQ(run_report({dir.string()}, dir).status, 0);
  std::vector<csv_row> rows = read_csv(dir / "report/points.csv");
  ASSERT_FALSE(rows.empty());

  // The extremes worked out here from the table: the smallest closest call,
  // and the fewest digits over the rounds lived with ties to the larger error.
  std::string closest, fewest;
  double closest_ratio = std::numeric_limits<double>::infinity();
  int fewest_digits = agree_exact;
  double fewest_error = -1;
  for (const csv_row& r : rows) {
    std::string point = r.at("i") + "," + r.at("j");
    double ratio = std::stod(r.at("closest_call_ratio"));
    if (ratio < closest_ratio) closest_ratio = ratio, closest = point;
    const std::string& d = r.at("agree_lived_min");
    if (d.empty() || d == "exact") continue;
    double error = std::stod(r.at("rel_error_lived_max"));
    if (std::stoi(d) < fewest_digits || (std::stoi(d) == fewest_digits && error > fewest_error)) {
      fewest_digits = std::stoi(d), fewest_error = error, fewest = point;
    }
  }
  ASSERT_TRUE(std::isfinite(closest_ratio));
  ASSERT_NE(fewest_digits, agree_exact);

  std::map<std::string, probe_line> lines =
      probe(dir,
            "mark('call-whole', 'closest_call_map', 0); mark('call-disk', 'closest_call_map', 1);"
            "mark('digits-whole', 'precision_map', 0); point('axes-whole', 'escape_map', 0, 63, 90);"
            "point('axes-disk', 'escape_map', 1, 66, 96); point('round-disk', 'precision_round_3', 1, 60, 85);"
            "point('not-computed', 'precision_map', 1, 40, 120);");
  ASSERT_EQ(lines.size(), 7u) << "the probe did not run to its end";
  // The first ring of each map is its extreme, in both frames, and the pointer
  // on the ring names that point.
  EXPECT_EQ(lines["call-whole"].point, closest);
  EXPECT_EQ(lines["call-disk"].point, closest);
  EXPECT_EQ(lines["digits-whole"].point, fewest);
  // Found by the axes, at one and at two screen pixels a point, on any map.
  for (const char* name : {"call-whole", "call-disk", "digits-whole", "axes-whole", "axes-disk", "round-disk"}) {
    SCOPED_TRACE(name);
    expect_box_shows(lines[name], rows);
  }
  EXPECT_NE(lines["not-computed"].box.find("point (i, j)=(40, 120)|=not computed by this run"), std::string::npos)
      << lines["not-computed"].box;

  // Every frame draws its picture at one screen pixel a point or more, the
  // whole picture (500 x 250 pixels, one a point) scaled and cut to its window.
  std::string dom = read_text(dir / "probe_dom.html");
  int frames = 0;
  for (std::size_t at = dom.find("<div class=\"plot\""); at != std::string::npos;
       at = dom.find("<div class=\"plot\"", at + 1)) {
    std::string tag = dom.substr(at, dom.find('>', at) - at);
    std::size_t s = tag.find("data-scale=\"");
    ASSERT_NE(s, std::string::npos) << tag;
    double scale = std::stod(tag.substr(s + 12));
    EXPECT_GE(scale, 1.0) << tag;
    std::string img = dom.substr(dom.find("<img", at), 400);
    std::ostringstream width;
    width << "width:" << 500 * scale << "px";
    EXPECT_NE(img.find(width.str()), std::string::npos) << img.substr(0, 200);
    ++frames;
  }
  EXPECT_GE(frames, 2 * 14);  // escape, precision, inside, closest call and ten rounds, each twice
  fs::remove_all(dir);
}

}  // namespace
