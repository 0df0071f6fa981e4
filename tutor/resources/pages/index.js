// Mouse practice: five small levels for a beginner — point, click, double-click, drag, scroll.
(function () {
  "use strict";

  var STAGE_W = 1200, STAGE_H = 840;
  var stage = document.getElementById("stage");
  var arena = document.getElementById("arena");
  var scoreEl = document.getElementById("score");
  var hintEl = document.getElementById("hint");
  var progressEl = document.getElementById("progress");
  var howto = document.getElementById("howto");
  var overlay = document.getElementById("overlay");

  var state = { level: 1, score: 0, done: 0, total: 0, passed: {}, finished: false };
  var timers = [];

  // ---- scaling: the stage keeps its proportions inside whatever view shows it ----
  function fit() {
    var s = Math.min(window.innerWidth / STAGE_W, window.innerHeight / STAGE_H);
    if (!(s > 0)) s = 1;
    stage.style.transform = "scale(" + s + ")";
    stage.style.left = Math.max(0, (window.innerWidth - STAGE_W * s) / 2) + "px";
  }
  window.addEventListener("resize", fit);
  fit();

  // ---- helpers ----
  function rand(min, max) { return min + Math.random() * (max - min); }
  function later(fn, ms) { timers.push(setTimeout(fn, ms)); }
  function clearTimers() { timers.forEach(clearTimeout); timers = []; }
  function el(tag, cls, parent) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    (parent || arena).appendChild(e);
    return e;
  }
  function shuffle(a) {
    for (var i = a.length - 1; i > 0; i--) {
      var j = Math.floor(Math.random() * (i + 1));
      var t = a[i]; a[i] = a[j]; a[j] = t;
    }
    return a;
  }
  function hint(text) { hintEl.textContent = text || ""; }
  function addScore(n, x, y) {
    state.score += n;
    scoreEl.textContent = state.score;
    if (x !== undefined) {
      var f = el("div", "float-score");
      f.textContent = "+" + n;
      f.style.left = x + "px";
      f.style.top = y + "px";
      later(function () { f.remove(); }, 900);
    }
  }
  function setProgress(done, total) {
    state.done = done;
    state.total = total;
    progressEl.innerHTML = "";
    for (var i = 0; i < total; i++) el("span", i < done ? "done" : "", progressEl);
  }
  function step() {
    setProgress(state.done + 1, state.total);
    if (state.done >= state.total) {
      later(levelDone, 450);
      return true;
    }
    return false;
  }
  // A spot for an item of the given size inside the arena, away from the last one.
  var lastSpot = null;
  function freeSpot(w, h) {
    var aw = arena.clientWidth, ah = arena.clientHeight, x, y;
    for (var tries = 0; tries < 30; tries++) {
      x = rand(30, aw - w - 30);
      y = rand(30, ah - h - 60);
      if (!lastSpot || Math.hypot(x - lastSpot.x, y - lastSpot.y) > 220) break;
    }
    lastSpot = { x: x, y: y };
    return lastSpot;
  }

  // ---- the little demonstration pictures of the guide ----
  // A demonstration plays for a few seconds and then rests, so that a page left alone uses no
  // processor; pointing at the guide plays it again.
  var demoRest = null;
  function setDemoPlaying(playing) {
    var moving = howto.querySelectorAll("*");
    for (var i = 0; i < moving.length; i++) {
      moving[i].style.animationPlayState = playing ? "running" : "paused";
    }
    if (demoRest) {
      clearTimeout(demoRest);
      demoRest = null;
    }
    if (playing) {
      demoRest = setTimeout(function () { setDemoPlaying(false); }, 4000);
    }
  }
  howto.addEventListener("mouseenter", function () { setDemoPlaying(true); });

  function demo(kind) {
    howto.innerHTML = "";
    var word = el("div", "demo-word", howto);
    var target = el("div", "demo-target", howto);
    var pointer = el("div", "demo-pointer", howto);
    target.style.left = "150px";
    target.style.top = "40px";
    pointer.style.left = "168px";
    pointer.style.top = "62px";
    if (kind === "point") {
      word.textContent = "移动鼠标，箭头跟着走";
      pointer.style.animation = "demoPoint 1.8s ease-in-out infinite alternate";
    } else if (kind === "click") {
      word.textContent = "左键按一下：咔哒";
      target.style.background = "#e0443a";
      target.style.animation = "demoClick 1.2s infinite";
    } else if (kind === "double") {
      word.textContent = "左键快速按两下：咔哒咔哒";
      target.style.background = "#5b8def";
      target.style.borderRadius = "8px";
      target.style.animation = "demoDouble 1.4s infinite";
    } else if (kind === "drag") {
      word.textContent = "按住左键不放，移过去再松开";
      target.style.background = "#27ae60";
      target.style.borderRadius = "8px";
      target.style.top = "48px";
      target.style.animation = "demoDrag 2.2s ease-in-out infinite";
      pointer.style.animation = "demoDrag 2.2s ease-in-out infinite";
      pointer.style.marginLeft = "18px";
    } else if (kind === "scroll") {
      word.textContent = "食指转动中间的滚轮";
      target.remove();
      pointer.remove();
      var list = el("div", "", howto);
      list.style.cssText = "position:absolute;left:70px;top:12px;width:130px;height:96px;overflow:hidden;border:2px solid #9cc3bc;border-radius:8px;background:#fff";
      var inner = el("div", "", list);
      inner.style.cssText = "position:absolute;left:0;right:0;animation:demoScroll 3s linear infinite alternate";
      for (var i = 0; i < 9; i++) {
        var r = el("div", "", inner);
        r.style.cssText = "height:24px;margin:4px 8px;border-radius:6px;background:" + (i === 6 ? "#f4b400" : "#e1ecea");
      }
    }
    setDemoPlaying(true);
  }

  // ---- levels ----
  var LEVELS = {
    1: {
      title: "指一指",
      text: "轻轻移动鼠标，让屏幕上的箭头碰一碰出现的星星。碰到就能抓住它！",
      demo: "point",
      total: 10,
      start: function () {
        function next() {
          var size = 120 - state.done * 6;
          var p = freeSpot(size, size);
          var star = el("div", "target star");
          star.id = "target";
          star.style.cssText += ";width:" + size + "px;height:" + size + "px;left:" + p.x + "px;top:" + p.y + "px;font-size:" + Math.round(size / 2) + "px";
          star.textContent = "★";
          star.addEventListener("mouseenter", function () {
            if (star.classList.contains("pop")) return;
            star.classList.add("pop");
            star.removeAttribute("id");
            addScore(10, p.x + size / 2, p.y);
            hint("");
            later(function () { star.remove(); }, 350);
            if (!step()) later(next, 250);
          });
        }
        next();
      }
    },
    2: {
      title: "单击",
      text: "把箭头移到气球上，按一下鼠标左键（食指那个键），气球就会啪地破掉。",
      demo: "click",
      total: 10,
      start: function () {
        function next() {
          var size = 110 - state.done * 4;
          var p = freeSpot(size, size + 30);
          var b = el("div", "target balloon");
          b.id = "target";
          b.style.cssText += ";width:" + size + "px;height:" + size + "px;left:" + p.x + "px;top:" + p.y + "px;font-size:22px";
          b.textContent = "点我";
          b.addEventListener("click", function (ev) {
            ev.stopPropagation();
            if (ev.button !== 0 || b.classList.contains("pop")) return;
            b.classList.add("pop");
            b.removeAttribute("id");
            addScore(10, p.x + size / 2, p.y);
            hint("");
            later(function () { b.remove(); }, 350);
            if (!step()) later(next, 200);
          });
        }
        arena.onclick = function () { hint("差一点点！把箭头放到气球上再按。"); };
        next();
      }
    },
    3: {
      title: "双击",
      text: "礼物盒要双击才能打开：箭头放在盒子上，快速地连按两下左键。",
      demo: "double",
      total: 6,
      start: function () {
        var words = ["苹果", "气球", "星星", "蛋糕", "音乐", "小花"];
        function next() {
          var p = freeSpot(130, 130);
          var g = el("div", "gift");
          g.id = "target";
          g.style.cssText += ";width:130px;height:130px;left:" + p.x + "px;top:" + p.y + "px;font-size:20px";
          g.textContent = "双击我";
          var clicks = 0;
          g.addEventListener("click", function () {
            clicks++;
            var mine = clicks;
            later(function () {
              if (mine === clicks && !g.classList.contains("open")) {
                g.classList.remove("shake");
                void g.offsetWidth;
                g.classList.add("shake");
                hint("只按了一下哦。要快速地连按两下！");
              }
            }, 420);
          });
          g.addEventListener("dblclick", function () {
            if (g.classList.contains("open")) return;
            g.classList.add("open");
            g.removeAttribute("id");
            g.textContent = "打开了：" + words[state.done % words.length];
            addScore(15, p.x + 65, p.y);
            hint("");
            later(function () { g.classList.add("pop"); }, 700);
            later(function () { g.remove(); }, 1050);
            if (!step()) later(next, 800);
          });
        }
        next();
      }
    },
    4: {
      title: "拖动",
      text: "把左边的图形送回右边和它一样的空位：按住左键不松手，移到空位上再松开。",
      demo: "drag",
      total: 8,
      start: function () {
        var shapes = [
          { kind: "circle", name: "圆形" },
          { kind: "square", name: "方形" },
          { kind: "triangle", name: "三角形" },
          { kind: "diamond", name: "菱形" }
        ];
        el("div", "divider");
        var l1 = el("div", "side-label"); l1.textContent = "图形"; l1.style.left = "160px";
        var l2 = el("div", "side-label"); l2.textContent = "放到这里"; l2.style.left = "580px";
        function round() {
          var slots = [];
          var rows = shuffle([0, 1, 2, 3]);
          var prow = shuffle([0, 1, 2, 3]);
          shapes.forEach(function (s, i) {
            var slot = el("div", "slot");
            slot.style.left = (560 + (i % 2) * 150) + "px";
            slot.style.top = (110 + rows[i] * 140) + "px";
            slot.textContent = s.name;
            slot.dataset.kind = s.kind;
            slots.push(slot);
          });
          shapes.forEach(function (s, i) {
            var piece = el("div", "piece shape-" + s.kind);
            var home = { x: 60 + (prow[i] % 2) * 150, y: 115 + prow[i] * 140 };
            piece.style.left = home.x + "px";
            piece.style.top = home.y + "px";
            piece.dataset.kind = s.kind;
            makeDraggable(piece, home, slots);
          });
        }
        function makeDraggable(piece, home, slots) {
          piece.addEventListener("mousedown", function (ev) {
            if (ev.button !== 0 || piece.classList.contains("placed")) return;
            ev.preventDefault();
            var scale = arena.getBoundingClientRect().width / arena.offsetWidth;
            var start = { x: ev.clientX, y: ev.clientY, left: piece.offsetLeft, top: piece.offsetTop };
            piece.classList.add("dragging");
            function centre() { return { x: piece.offsetLeft + 55, y: piece.offsetTop + 55 }; }
            function slotUnder() {
              var c = centre();
              for (var i = 0; i < slots.length; i++) {
                var s = slots[i];
                if (!s.classList.contains("filled") && c.x > s.offsetLeft && c.x < s.offsetLeft + 120 && c.y > s.offsetTop && c.y < s.offsetTop + 120) return s;
              }
              return null;
            }
            function move(e) {
              piece.style.left = (start.left + (e.clientX - start.x) / scale) + "px";
              piece.style.top = (start.top + (e.clientY - start.y) / scale) + "px";
              slots.forEach(function (s) { s.classList.remove("near"); });
              var s = slotUnder();
              if (s) s.classList.add("near");
            }
            function up() {
              document.removeEventListener("mousemove", move);
              document.removeEventListener("mouseup", up);
              piece.classList.remove("dragging");
              slots.forEach(function (s) { s.classList.remove("near"); });
              var s = slotUnder();
              if (s && s.dataset.kind === piece.dataset.kind) {
                s.classList.add("filled");
                piece.classList.add("placed");
                piece.style.left = (s.offsetLeft + 5) + "px";
                piece.style.top = (s.offsetTop + 5) + "px";
                addScore(20, s.offsetLeft + 60, s.offsetTop);
                hint("");
                if (!step() && state.done % 4 === 0) {
                  later(function () {
                    Array.prototype.slice.call(arena.querySelectorAll(".piece, .slot")).forEach(function (n) { n.remove(); });
                    round();
                  }, 600);
                }
              } else {
                if (s) hint("形状不一样哦，再看看它应该放在哪里。");
                else if (Math.hypot(piece.offsetLeft - home.x, piece.offsetTop - home.y) > 20) hint("要放进虚线框里再松开左键。");
                piece.style.left = home.x + "px";
                piece.style.top = home.y + "px";
              }
            }
            document.addEventListener("mousemove", move);
            document.addEventListener("mouseup", up);
          });
        }
        round();
      }
    },
    5: {
      title: "滚轮",
      text: "长长的名单一屏放不下。把箭头放在名单上，用食指转动鼠标中间的滚轮，找到要找的那一行，再单击它。",
      demo: "scroll",
      total: 3,
      start: function () {
        var names = ["苹果", "香蕉", "橘子", "葡萄", "草莓", "桃子", "梨", "樱桃", "菠萝", "芒果",
                     "柠檬", "石榴", "荔枝", "龙眼", "枇杷", "杏", "李子", "柿子", "山楂", "椰子",
                     "哈密瓜", "猕猴桃", "火龙果", "杨梅", "甘蔗", "榴莲", "枣", "桑葚", "木瓜", "蓝莓",
                     "西瓜", "橙子", "柚子", "莲雾", "百香果", "无花果"];
        var colours = ["#e0443a", "#f4d03f", "#f39c12", "#8e44ad", "#e74c3c", "#f5b7b1", "#d4e157", "#c0392b", "#f1c40f", "#f5a623"];
        // one target near the end of the list, then two others further up or down
        var wanted = ["西瓜", "无花果", "石榴"];
        var ask = el("div", "");
        ask.id = "scrollAsk";
        var box = el("div", "");
        box.id = "scrollBox";
        var tip = el("div", "wheel-tip");
        tip.innerHTML = "↑<br>滚轮向前转<br>名单往上走<br><br>滚轮向后转<br>名单往下走<br>↓";
        names.forEach(function (n, i) {
          var row = el("div", "row", box);
          var dot = el("span", "dot", row);
          dot.style.background = colours[i % colours.length];
          var t = el("span", "", row);
          t.textContent = n;
          row.dataset.name = n;
          row.addEventListener("click", function () {
            var w = wanted[state.done];
            if (n === w) {
              row.classList.add("found");
              addScore(20);
              hint("");
              if (!step()) later(ask2, 500);
            } else {
              hint("这是「" + n + "」，我们要找的是「" + w + "」。");
            }
          });
        });
        function ask2() {
          arena.querySelectorAll(".row.found").forEach(function (r) { r.classList.remove("found"); });
          ask.innerHTML = "请找到：<b>" + wanted[state.done] + "</b>　然后单击它";
        }
        ask2();
      }
    }
  };

  function levelDone() {
    state.passed[state.level] = true;
    markButtons();
    var last = state.level === 5;
    document.getElementById("cardStars").textContent = "★★★";
    document.getElementById("cardTitle").textContent = last ? "全部完成，真了不起！" : "太棒了！";
    document.getElementById("cardText").textContent = last
      ? "你已经学会了指、点、双击、拖动和滚轮。总得分 " + state.score + " 分。"
      : "第 " + state.level + " 关「" + LEVELS[state.level].title + "」过关了！现在得分 " + state.score + " 分。";
    document.getElementById("cardButton").textContent = last ? "再玩一次" : "下一关";
    state.finished = last;
    overlay.classList.remove("hidden");
  }

  function markButtons() {
    Array.prototype.forEach.call(document.querySelectorAll("#levels button"), function (b) {
      var n = Number(b.dataset.level);
      b.classList.toggle("current", n === state.level);
      b.classList.toggle("passed", !!state.passed[n]);
    });
  }

  function startLevel(n) {
    clearTimers();
    overlay.classList.add("hidden");
    state.level = n;
    lastSpot = null;
    arena.innerHTML = "";
    arena.onclick = null;
    hint("");
    var L = LEVELS[n];
    document.getElementById("levelName").textContent = "第 " + n + " 关";
    document.getElementById("guideTitle").textContent = L.title;
    document.getElementById("guideText").textContent = L.text;
    demo(L.demo);
    state.done = 0;
    setProgress(0, L.total);
    markButtons();
    L.start();
  }

  Array.prototype.forEach.call(document.querySelectorAll("#levels button"), function (b) {
    b.addEventListener("click", function () { startLevel(Number(b.dataset.level)); });
  });
  document.getElementById("restart").addEventListener("click", function () { startLevel(state.level); });
  document.getElementById("cardButton").addEventListener("click", function () {
    if (state.finished) {
      state.score = 0;
      state.passed = {};
      scoreEl.textContent = "0";
      startLevel(1);
    } else {
      startLevel(state.level + 1);
    }
  });
  // the page is practice, not a document: no text selection or context menu
  document.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  // What the practice is doing, for the program and its tests.
  window.mouseDrill = {
    state: function () {
      return { level: state.level, score: state.score, done: state.done, total: state.total, overlay: !overlay.classList.contains("hidden") };
    },
    // The rectangle (in view pixels) of an element of the page, or null.
    rect: function (selector) {
      var e = document.querySelector(selector);
      if (!e) return null;
      var r = e.getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    },
    start: startLevel
  };

  startLevel(1);
})();
