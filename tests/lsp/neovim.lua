-- Neovim's own LSP client on `sonalith lsp`: started with vim.lsp.start_client
-- and attached to the buffer by the README's configuration; waits for the diagnostics, asks for hover and
-- definition, quotes the unquoted value by an edit (an incremental change)
-- and waits for its diagnostic to go. Writes what it saw, one item per line,
-- to $SONALITH_NVIM_OUT. Lines and columns are written from 1, the column in
-- bytes, as lint writes them.
local nvim = dofile(os.getenv('SONALITH_NVIM_START'))
-- The buffer's path as FILE, so that the output does not depend on where it ran.
local path = vim.api.nvim_buf_get_name(0)
local function say(line)
  local at = line:find(path, 1, true)
  if at then line = line:sub(1, at - 1) .. 'FILE' .. line:sub(at + #path) end
  nvim.say(line)
end
local finish = nvim.finish
local put_cursor = nvim.put_cursor

local client_id = nvim.start()
if not client_id then
  say('error: the server did not start')
  return finish(1)
end

local function diagnostics()
  local list = vim.diagnostic.get(0)
  table.sort(list, function(a, b) return a.lnum < b.lnum or (a.lnum == b.lnum and a.col < b.col) end)
  return list
end

if not vim.wait(20000, function() return #vim.diagnostic.get(0) > 0 end, 50) then
  say('error: no diagnostics')
  return finish(1)
end
for _, d in ipairs(diagnostics()) do
  say(string.format('diagnostic %d:%d-%d:%d %s %s', d.lnum + 1, d.col + 1, d.end_lnum + 1,
    d.end_col + 1, d.code, d.message))
end

local function request(method, text, shift)
  put_cursor(text, shift)
  local params = vim.lsp.util.make_position_params()
  local replies = vim.lsp.buf_request_sync(0, method, params, 10000)
  for _, reply in pairs(replies or {}) do
    if reply.result then return reply.result end
  end
  return nil
end

local function hover(text, shift)
  local result = request('textDocument/hover', text, shift)
  say('hover ' .. text)
  if not result then say('  (none)') return end
  for line in (result.contents.value .. '\n'):gmatch('(.-)\n') do say('  ' .. line) end
end

hover('<basses', 1)
hover('preset="grave', 9)
hover('<profile', 1)

local target = request('textDocument/definition', 'preset="grave', 9)
if target then
  local location = target[1] or target
  local lines = vim.api.nvim_buf_get_lines(0, 0, -1, false)
  local start = location.range.start
  local col = vim.lsp.util._str_byteindex_enc(lines[start.line + 1], start.character, 'utf-16')
  say(string.format('definition %d:%d', start.line + 1, col + 1))
else
  say('definition (none)')
end

-- Quote dB: an incremental change after multibyte text on the line.
put_cursor('=dB', 1)
local cursor = vim.api.nvim_win_get_cursor(0)
vim.api.nvim_buf_set_text(0, cursor[1] - 1, cursor[2], cursor[1] - 1, cursor[2] + 2, { '"dB"' })
local cleared = vim.wait(20000, function()
  for _, d in ipairs(vim.diagnostic.get(0)) do
    if d.code == 'unquoted-attribute' then return false end
  end
  return true
end, 50)
say('after quoting: ' .. (cleared and 'unquoted-attribute cleared' or 'still there'))
for _, d in ipairs(diagnostics()) do
  say(string.format('diagnostic %d:%d %s', d.lnum + 1, d.col + 1, d.code))
end

nvim.stop(client_id)

-- The server has gone: the next XML buffer starts another.
vim.fn.writefile(vim.fn.readfile(path), 'again.xml')
vim.cmd('edit again.xml')
local again = nvim.attached()
local shown = again and vim.wait(20000, function() return #vim.diagnostic.get(0) > 0 end, 50)
say('after the server had gone, the next buffer: ' ..
  (again and again ~= client_id and 'a new server' or 'no server') .. ', ' ..
  (shown and #vim.diagnostic.get(0) .. ' diagnostics' or 'no diagnostics'))
if again then nvim.stop(again) end
finish(0)
