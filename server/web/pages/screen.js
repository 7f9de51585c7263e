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
  // The designed cell when the text shows whole, else the largest that keeps it on the screen.
  function fittedCell(label, text) {
    if (within(label, widthAt(text, label.cell), label.whole)) return label.cell;
    let fitting = 1;
    let tooBig = Math.max(1, label.cell);
    while (tooBig - fitting > 1) {
      const mid = fitting + ((tooBig - fitting) >> 1);
      if (within(label, widthAt(text, mid), label.shrunk)) fitting = mid; else tooBig = mid;
    }
    return fitting;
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

  function placeLabel(div, label, text) {
    div.textContent = text;
    const cell = text ? fittedCell(label, text) : label.cell;
    div.style.left = label.left + 'px';
    div.style.top = label.top + 'px';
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
    placeLabel(s.labels.unit, s.layout.unit, view === 'unit-and-score' ? s.state.unit : '');
    placeLabel(s.labels.score, s.layout.score, view === 'unit-and-score' ? s.state.score : '');
    placeLabel(s.labels.alone, s.layout.alone, view === 'score-alone' ? s.state.score : '');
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
