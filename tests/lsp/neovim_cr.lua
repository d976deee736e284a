-- Neovim's own LSP client on a file whose lines end CR CR LF (a lone CR, then
-- CR LF), as a copy between Windows tools leaves them: Neovim keeps the lone
-- CR as the line's last character, where the protocol would end a line. Each
-- diagnostic must cover the construct it is about, before and after an edit
-- below the lone CRs, and the server's copy of the buffer must stay the
-- buffer's (a hover after the edit). Writes what it saw to $SONALITH_NVIM_OUT.
local nvim = dofile(os.getenv('SONALITH_NVIM_START'))
local say, finish, put_cursor = nvim.say, nvim.finish, nvim.put_cursor
local client_id = nvim.start()
if not client_id then
  say('error: the server did not start')
  return finish(1)
end
say('fileformat ' .. vim.bo.fileformat)

-- Each diagnostic with the buffer's bytes its range covers on its first line.
local function show(list)
  table.sort(list, function(a, b) return a.lnum < b.lnum or (a.lnum == b.lnum and a.col < b.col) end)
  for _, d in ipairs(list) do
    local line = vim.api.nvim_buf_get_lines(0, d.lnum, d.lnum + 1, false)[1] or ''
    local last = d.end_lnum == d.lnum and d.end_col or #line
    local covered = line:sub(d.col + 1, last):gsub('\r', '<CR>')
    say(string.format('diagnostic %d:%d %s «%s»', d.lnum + 1, d.col + 1, d.code, covered))
  end
end

if not vim.wait(20000, function() return #vim.diagnostic.get(0) > 0 end, 50) then
  say('error: no diagnostics')
  return finish(1)
end
show(vim.diagnostic.get(0))

-- Quote dB, lines below the lone CRs: an incremental change.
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
show(vim.diagnostic.get(0))

put_cursor('<aigus', 1)
local replies = vim.lsp.buf_request_sync(0, 'textDocument/hover', vim.lsp.util.make_position_params(), 10000)
local said = false
for _, reply in pairs(replies or {}) do
  if reply.result then
    say('hover <aigus: ' .. reply.result.contents.value:gsub('\n', ' | '))
    said = true
  end
end
if not said then say('hover <aigus: (none)') end

nvim.stop(client_id)
finish(0)
