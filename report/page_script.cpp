#include "page_script.h"

// It reads the table #point-table (the CSV text of points.csv, its header first)
// once, at the first hover, so every column the table gains is shown without a
// change here; a map's frame says which grid points it shows and at what scale
// (data-i0, data-i1, data-j0, data-j1, data-scale).
const char* const page_script = R"js((function () {
  'use strict';
  var table = document.getElementById('point-table');
  var box = document.getElementById('point-hover');
  if (!table || !box) return;
  var never = Number(table.getAttribute('data-never'));
  var header = null, rows = null;

  function load() {
    if (rows) return;
    var lines = table.textContent.replace(/^\s+/, '').split('\n');
    header = lines[0].split(',');
    var ci = header.indexOf('i'), cj = header.indexOf('j');
    rows = new Map();
    for (var n = 1; n < lines.length; ++n) {
      if (lines[n] === '') continue;
      var cells = lines[n].split(',');
      rows.set(cells[ci] + ',' + cells[cj], cells);
    }
  }

  function column(cells, name) {
    var at = header.indexOf(name);
    return at < 0 ? '' : cells[at];
  }

  function line(label, value, kind) {
    var tr = document.createElement('tr');
    var th = document.createElement('th');
    var td = document.createElement('td');
    th.textContent = label;
    td.textContent = value;
    tr.className = kind;
    tr.appendChild(th);
    tr.appendChild(td);
    return tr;
  }

  // The browser draws a picture from the device pixel nearest its place, and
  // the pointer moves by whole pixels: at one pixel a point the place unsnapped
  // would name the neighbour of the point under the pointer.
  function snapped(v) {
    var ratio = window.devicePixelRatio || 1;
    return Math.round(v * ratio) / ratio;
  }

  function inside(plot, i, j) {
    var d = plot.dataset;
    return i >= Number(d.i0) && i <= Number(d.i1) && j >= Number(d.j0) && j <= Number(d.j1);
  }

  function place(event) {
    var r = box.getBoundingClientRect();
    var left = event.clientX + 16, top = event.clientY + 16;
    if (left + r.width > window.innerWidth) left = Math.max(0, event.clientX - 16 - r.width);
    if (top + r.height > window.innerHeight) top = Math.max(0, event.clientY - 16 - r.height);
    box.style.left = left + 'px';
    box.style.top = top + 'px';
  }

  function show(plot, event) {
    var img = plot.querySelector('img.gridmap');
    var rect = img.getBoundingClientRect();
    var scale = Number(plot.dataset.scale);
    var i = Math.floor((event.clientX - snapped(rect.left)) / scale);
    var j = Math.floor((event.clientY - snapped(rect.top)) / scale);
    if (!inside(plot, i, j)) {
      box.hidden = true;
      return;
    }
    load();
    var cells = rows.get(i + ',' + j);
    var t = document.createElement('table');
    t.appendChild(line('map', img.alt, 'map'));
    t.appendChild(line('point (i, j)', '(' + i + ', ' + j + ')', 'point'));
    if (!cells) {
      t.appendChild(line('', 'not computed by this run', 'none'));
    } else {
      var x = column(cells, 'x'), y = column(cells, 'y');
      var im = y.charAt(0) === '-' ? ' \u2212 ' + y.slice(1) : ' + ' + y;
      t.appendChild(line('c', x + im + 'i', 'c'));
      var e = column(cells, 'escape_round');
      t.appendChild(line('exact escape round', Number(e) === never ? 'never' : e, 'escape'));
      for (var k = 0; k < header.length; ++k) {
        if (cells[k] !== '') t.appendChild(line(header[k], cells[k], 'column'));  // empty: not logged, none
      }
    }
    box.replaceChildren(t);
    box.hidden = false;
    place(event);
  }

  var plots = document.querySelectorAll('div.plot');
  for (var n = 0; n < plots.length; ++n) {
    (function (plot) {
      plot.addEventListener('mousemove', function (event) { show(plot, event); });
      plot.addEventListener('mouseleave', function () { box.hidden = true; });
    })(plots[n]);
  }
})();
)js";
