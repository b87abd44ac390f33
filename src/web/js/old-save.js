// Reads the save an older build of the page kept: an SQLite 3 file holding one table,
//   kv(key TEXT PRIMARY KEY, ival INTEGER, sval TEXT) WITHOUT ROWID,
// so that the move to one IndexedDB record per key loses no progress. Only what such a file
// holds is read (a UTF-8 file, the schema on page 1, an index b-tree with overflow pages);
// anything else throws, and the caller keeps the file aside. Returns [[key, {i}|{s}], ...]; a
// row that is neither kind comes back as it is, for the caller's check to set aside.
function kickaboutReadSqliteKv(bytes) {
  var fail = function (why) { throw new Error('not a save the game wrote: ' + why); };
  if (bytes.length < 512 || String.fromCharCode.apply(null, bytes.subarray(0, 15)) !== 'SQLite format 3') fail('no header');
  var u16 = function (o) { return (bytes[o] << 8) | bytes[o + 1]; };
  var u32 = function (o) { return ((bytes[o] << 24) >>> 0) + (bytes[o + 1] << 16) + (bytes[o + 2] << 8) + bytes[o + 3]; };
  var pageSize = u16(16) === 1 ? 65536 : u16(16);
  var usable = pageSize - bytes[20];
  if (pageSize < 512 || (pageSize & (pageSize - 1))) fail('page size');
  if (u32(56) !== 1) fail('not UTF-8');
  var pages = Math.floor(bytes.length / pageSize);
  var utf8 = new TextDecoder('utf-8');

  // A variable-length integer of `data` at o: [value, next offset]. Values beyond 2^53 would
  // lose precision; the game writes none.
  function varintOf(data, o) {
    var v = 0;
    for (var i = 0; i < 8; ++i) {
      var b = data[o + i];
      v = v * 128 + (b & 0x7f);
      if (b < 0x80) return [v, o + i + 1];
    }
    return [v * 256 + data[o + 8], o + 9];
  }
  var varint = function (o) { return varintOf(bytes, o); };
  function page(n) {
    if (n < 1 || n > pages) fail('page ' + n + ' out of the file');
    return (n - 1) * pageSize;
  }
  // The payload of a cell: local bytes, then the chain of overflow pages.
  function payload(o, size, table) {
    var max = table ? usable - 35 : Math.floor((usable - 12) * 64 / 255) - 23;
    if (size <= max) return bytes.subarray(o, o + size);
    var min = Math.floor((usable - 12) * 32 / 255) - 23;
    var local = min + ((size - min) % (usable - 4));
    if (local > max) local = min;
    var out = new Uint8Array(size);
    out.set(bytes.subarray(o, o + local));
    var at = local, next = u32(o + local), seen = 0;
    while (at < size) {
      if (!next || ++seen > pages) fail('overflow chain');
      var p = page(next), n = Math.min(usable - 4, size - at);
      out.set(bytes.subarray(p + 4, p + 4 + n), at);
      at += n;
      next = u32(p);
    }
    return out;
  }
  // The columns of a record: null, a number, a text or (a blob) bytes.
  function record(data) {
    var h = varintOf(data, 0), end = h[0], at = h[1], types = [];
    while (at < end) { var r = varintOf(data, at); types.push(r[0]); at = r[1]; }
    var values = [], o = end;
    types.forEach(function (t) {
      if (t === 0 || t === 8 || t === 9) { values.push(t === 0 ? null : t - 8); return; }
      if (t >= 1 && t <= 6) {  // a big-endian two's complement integer of n bytes
        var n = [0, 1, 2, 3, 4, 6, 8][t], u = 0;
        for (var i = 0; i < n; ++i) u = u * 256 + data[o + i];
        values.push(data[o] & 0x80 ? u - Math.pow(2, 8 * n) : u);
        o += n;
        return;
      }
      if (t === 7) { values.push(new DataView(data.buffer, data.byteOffset + o, 8).getFloat64(0)); o += 8; return; }
      var len = Math.floor((t - 12) / 2);
      values.push(t % 2 ? utf8.decode(data.subarray(o, o + len)) : data.slice(o, o + len));
      o += len;
    });
    return values;
  }
  // Calls visit(payload) for every row of the b-tree rooted at page n.
  function walk(n, visit, depth) {
    if (depth > 20) fail('b-tree too deep');
    var p = page(n), h = n === 1 ? p + 100 : p;
    var type = bytes[h], count = u16(h + 3), interior = type === 2 || type === 5;
    if ([2, 5, 10, 13].indexOf(type) < 0) fail('page type ' + type);
    var cells = h + (interior ? 12 : 8);
    for (var i = 0; i < count; ++i) {
      var c = p + u16(cells + 2 * i);
      if (type === 5) { walk(u32(c), visit, depth + 1); continue; }  // a table's interior cell: child, rowid
      if (type === 2) { walk(u32(c), visit, depth + 1); c += 4; }
      var s = varint(c);
      c = s[1];
      if (type === 13) c = varint(c)[1];  // the rowid
      visit(payload(c, s[0], type === 13));
    }
    if (interior) walk(u32(h + 8), visit, depth + 1);
  }
  var root = 0;
  walk(1, function (data) {
    var v = record(data);  // type, name, tbl_name, rootpage, sql
    if (v[0] === 'table' && v[1] === 'kv') root = v[3];
  }, 0);
  if (!root) fail('no kv table');
  var rows = [];
  walk(root, function (data) {
    var v = record(data);
    var value = {};
    if (v[1] !== null && v[1] !== undefined) value.i = v[1];
    if (v[2] !== null && v[2] !== undefined) value.s = v[2];
    rows.push([v[0], value]);
  }, 0);
  return rows;
}
