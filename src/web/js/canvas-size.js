// The canvas's size, set by SDL (its window) and the game (web.cpp, every frame from the CSS
// box). Resizing a canvas that holds a WebGL context makes the browser reallocate its drawing
// buffer, a round trip to the GPU process each time, and setting its width or height resets it
// even to the size it already has: at 4x CPU the four resizes of SDL's window creation took
// 0.1-0.2 s of main(). So a size the canvas already has is left alone (the page's script gives
// it the game's size before making its context), and SDL's probe when it makes its window (the
// canvas 1 x 1 for a moment, to see whether CSS sizes it, which the page's always does) leaves
// a canvas that CSS sizes as it is: SDL reads the same CSS box either way.
mergeInto(LibraryManager.library, {
  emscripten_set_canvas_element_size__deps: ['$findCanvasEventTarget'],
  emscripten_set_canvas_element_size__sig: 'iiii',
  emscripten_set_canvas_element_size: function(target, width, height) {
    var canvas = findCanvasEventTarget(target);
    if (!canvas) return -4;  // EMSCRIPTEN_RESULT_UNKNOWN_TARGET
    var probe = width === 1 && height === 1 && canvas.clientWidth > 1 && canvas.clientHeight > 1;
    if (!probe) {
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
    }
    return 0;  // EMSCRIPTEN_RESULT_SUCCESS
  },
});
