// Draws one seat's screen (/screen/N) or every seat's (/board) as the client draws it, from the
// server's layout for the window's size and its event stream; the splash while the stream is down.
'use strict';
(function () {
  const FACE = '"SimHei", "黑体", "Noto Sans CJK SC", "WenQuanYi Zen Hei", sans-serif';
  const STREAM_DOWN_MS = 3000;
  // The board shows every seat as the preview does: a screen of this size, scaled to its tile.
  const BOARD_SCREEN = { width: 1920, height: 1080 };
  const GAP = 8;

  const seatMatch = location.pathname.match(/^\/screen\/([1-5])$/);
  const board = !seatMatch;
  const seats = board ? [1, 2, 3, 4, 5] : [Number(seatMatch[1])];
  document.documentElement.classList.toggle('overlay', new URLSearchParams(location.search).get('overlay') === '1');
  document.body.classList.toggle('board', board);

  const measure = document.createElement('canvas').getContext('2d');
  function fontAt(cell) { return '700 ' + (cell / cellRatio()) + 'px ' + FACE; }
  let ratio = 0;
  // A font's cell (ascent plus descent) per pixel of its size: the labels' heights are cells.
  function cellRatio() {
    if (!ratio) {
      measure.font = '700 100px ' + FACE;
      const m = measure.measureText('国');
      ratio = (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) / 100 || 1;
    }
    return ratio;
  }
  function widthAt(text, cell) {
    measure.font = fontAt(cell);
    return Math.ceil(measure.measureText(text).width);
  }
  // Centred text of `width` within the stretch [low, high]; doubled to keep the half pixel.
  function within(label, width, stretch) {
    const centre2 = 2 * label.left + label.width;
    return centre2 - width >= 2 * stretch[0] && centre2 + width <= 2 * stretch[1];
  }
  // Where the text goes to keep clear of the pictures: [cell, drop], the drop below the label's
  // top. Its ink lies within one of the panel's rectangles and under none of the covers; it moves
  // down only as far as it must.
  function inkRect(label, text, cell) {
    measure.font = fontAt(cell);
    const m = measure.measureText(text);
    const start = (label.width - m.width) / 2;
    // The line is a cell high: its baseline lies half the leading below the font's own ascent.
    const baseline = m.fontBoundingBoxAscent + (cell - m.fontBoundingBoxAscent - m.fontBoundingBoxDescent) / 2;
    // Two pixels around the ink: the browser rounds the line's metrics its own way.
    const left = Math.floor(label.left + start - m.actualBoundingBoxLeft) - 2;
    const top = Math.floor(label.top + baseline - m.actualBoundingBoxAscent) - 2;
    const right = Math.ceil(label.left + start + m.actualBoundingBoxRight) + 2;
    const bottom = Math.ceil(label.top + baseline + m.actualBoundingBoxDescent) + 2;
    return [left, top, right - left, bottom - top];
  }
  function overlap(a, b) { return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3]; }
  function inside(a, b) { return a[0] >= b[0] && a[1] >= b[1] && a[0] + a[2] <= b[0] + b[2] && a[1] + a[3] <= b[1] + b[3]; }
  function isClear(ink, clear) {
    if (clear.panel.length && !clear.panel.some((part) => inside(ink, part))) return false;
    return !clear.covers.some((cover) => overlap(ink, cover));
  }
  function leastDrop(ink, clear) {
    if (ink[2] <= 2 || ink[3] <= 2) return 0;
    const drops = [0, ...clear.panel.map((p) => p[1] - ink[1]), ...clear.covers.map((c) => c[1] + c[3] - ink[1])];
    for (const drop of drops.filter((d) => d >= 0).sort((a, b) => a - b)) {
      if (isClear([ink[0], ink[1] + drop, ink[2], ink[3]], clear)) return drop;
    }
    return -1;
  }
  function dropAt(label, text, cell, stretch, clear) {
    if (!within(label, widthAt(text, cell), stretch)) return -1;
    if (!clear || (!clear.panel.length && !clear.covers.length)) return 0;
    return leastDrop(inkRect(label, text, cell), clear);
  }
  function placed(label, text, clear) {
    const drop = dropAt(label, text, label.cell, label.whole, clear);
    if (drop >= 0) return [label.cell, drop];
    let fitting = 1;
    let tooBig = Math.max(1, label.cell);
    while (tooBig - fitting > 1) {
      const mid = fitting + ((tooBig - fitting) >> 1);
      if (dropAt(label, text, mid, label.shrunk, clear) >= 0) fitting = mid; else tooBig = mid;
    }
    return [fitting, Math.max(0, dropAt(label, text, fitting, label.shrunk, clear))];
  }

  function element(tag, className, parent) {
    const made = document.createElement(tag);
    made.className = className;
    parent.appendChild(made);
    return made;
  }

  const main = document.getElementById('screens');
  const screens = {};
  for (const seat of seats) {
    const root = element('div', 'screen', main);
    root.dataset.view = 'splash';
    root.dataset.seat = seat;
    for (const [name, file] of [['unit-and-score', 'unit-and-score.jpg'], ['score-alone', 'score-alone.jpg'],
                                ['splash', 'splash.jpg']]) {
      element('img', 'background ' + name, root).src = '/pictures/' + file;
    }
    const labels = { unit: element('div', 'label unit', root), score: element('div', 'label score', root),
                     alone: element('div', 'label alone', root) };
    const logo = element('img', 'logo', root);
    logo.src = '/pictures/logo';
    const number = board ? element('div', 'seat-number', main) : null;
    if (number) number.textContent = seat + ' 号屏幕';
    screens[seat] = { root, labels, logo, number, state: { view: 'none', unit: '', score: '' }, layout: null };
  }

  function placeLabel(div, label, text, clear) {
    div.textContent = text;
    const [cell, drop] = text ? placed(label, text, clear) : [label.cell, 0];
    div.style.left = label.left + 'px';
    div.style.top = (label.top + drop) + 'px';
    div.style.width = label.width + 'px';
    div.style.height = label.height + 'px';
    div.style.font = fontAt(cell);
    div.style.lineHeight = cell + 'px';
  }

  function draw(seat) {
    const s = screens[seat];
    if (!s.layout) return;
    const view = streamUp && s.state.view !== 'none' ? s.state.view : 'splash';
    s.root.dataset.view = view;
    placeLabel(s.labels.unit, s.layout.unit, view === 'unit-and-score' ? s.state.unit : '', s.layout.clear);
    placeLabel(s.labels.score, s.layout.score, view === 'unit-and-score' ? s.state.score : '', s.layout.clear);
    placeLabel(s.labels.alone, s.layout.alone, view === 'score-alone' ? s.state.score : '', s.layout.clear);
  }

  function arrange(layout) {
    const tileWidth = board ? Math.floor((innerWidth - GAP * (seats.length + 1)) / seats.length) : innerWidth;
    const scale = tileWidth / layout.width;
    const tileHeight = Math.round(layout.height * scale);
    seats.forEach((seat, i) => {
      const s = screens[seat];
      s.layout = layout;
      const left = board ? GAP + i * (tileWidth + GAP) : 0;
      const top = board ? Math.max(0, Math.floor((innerHeight - tileHeight) / 2)) : 0;
      Object.assign(s.root.style, { width: layout.width + 'px', height: layout.height + 'px', left: left + 'px',
                                    top: top + 'px', transform: board ? 'scale(' + scale + ')' : '' });
      Object.assign(s.logo.style, { left: layout.logo.left + 'px', top: layout.logo.top + 'px',
                                    width: layout.logo.width + 'px', height: layout.logo.height + 'px' });
      if (s.number) {
        Object.assign(s.number.style, { left: left + 'px', top: (top + tileHeight + 4) + 'px', width: tileWidth + 'px' });
      }
      draw(seat);
    });
  }

  let layoutAsked = '';
  function askLayout() {
    const size = board ? BOARD_SCREEN : { width: innerWidth, height: innerHeight };
    const query = 'w=' + Math.max(1, size.width) + '&h=' + Math.max(1, size.height);
    if (query === layoutAsked && !board) return;
    layoutAsked = query;
    fetch('/api/layout?' + query).then((r) => r.json()).then((layout) => {
      if (layoutAsked === query) arrange(layout);
    }).catch(() => { layoutAsked = ''; });
  }
  addEventListener('resize', askLayout);
  askLayout();

  // The stream: every change as it happens, the whole state at each (re)connection, a beat every
  // second. Silent for too long, the page shows the splash and connects again.
  let stream = null;
  let streamUp = false;
  let lastHeard = 0;
  function heard() {
    lastHeard = Date.now();
    if (!streamUp) {
      streamUp = true;
      seats.forEach(draw);
    }
  }
  function connect() {
    if (stream) stream.close();
    stream = new EventSource('/api/events');
    lastHeard = Date.now();
    stream.onmessage = (event) => {
      heard();
      const seat = JSON.parse(event.data);
      const s = screens[seat.seat];
      if (!s) return;
      s.state = seat;
      draw(seat.seat);
    };
    stream.addEventListener('beat', heard);
  }
  setInterval(() => {
    if (Date.now() - lastHeard < STREAM_DOWN_MS) return;
    if (streamUp) {
      streamUp = false;
      seats.forEach(draw);
    }
    connect();
  }, 500);
  connect();
})();
