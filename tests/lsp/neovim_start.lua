-- What the Neovim tests share: the output they write ($SONALITH_NVIM_OUT), the
-- README's configuration started on the buffer, the cursor put on text.
local M = { out = {} }

function M.say(line) table.insert(M.out, line) end

function M.finish(status)
  vim.fn.writefile(M.out, os.getenv('SONALITH_NVIM_OUT'))
  vim.cmd(status == 0 and 'qall!' or 'cquit!')
end

-- The id of the client attached to the current buffer, waiting for it; nil if
-- none comes.
function M.attached()
  local id
  vim.wait(10000, function()
    for client in pairs(vim.lsp.buf_get_clients(0)) do id = client end
    return id ~= nil
  end, 50)
  return id
end

-- The configuration the README gives, then the buffer read again so that its
-- FileType autocommand starts and attaches the server (found on PATH).
function M.start()
  dofile(os.getenv('SONALITH_NVIM_CONFIG'))
  vim.cmd('edit')
  return M.attached()
end

-- The cursor on the first byte of text found in the buffer, as a user puts it.
function M.put_cursor(text, shift)
  for lnum, line in ipairs(vim.api.nvim_buf_get_lines(0, 0, -1, false)) do
    local col = line:find(text, 1, true)
    if col then
      vim.api.nvim_win_set_cursor(0, { lnum, col - 1 + (shift or 0) })
      return
    end
  end
  error('not in the buffer: ' .. text)
end

function M.stop(id)
  vim.lsp.stop_client(id)
  vim.wait(5000, function() return vim.lsp.get_client_by_id(id) == nil end, 50)
end

return M
